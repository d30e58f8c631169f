#!/usr/bin/python3
"""Serves the web build on 127.0.0.1 (scripts/web --serve): the folder's
files with the types browsers want (application/wasm streams), gzip where
the browser accepts it, and no caching, so that a rebuild shows at once."""
import argparse
import gzip
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html; charset=utf-8",
         ".data": "application/octet-stream", ".json": "application/json", ".vxr": "text/plain"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    compressed = {}

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        # Cross-origin isolation: performance.now() then keeps microseconds.
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path):
            return super().do_GET()
        body = self.gzipped(path)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    @classmethod
    def gzipped(cls, path):
        stamp = os.stat(path).st_mtime_ns
        kept = cls.compressed.get(path)
        if kept and kept[0] == stamp:
            return kept[1]
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), compresslevel=6)
        cls.compressed[path] = (stamp, body)
        return body

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("folder")
    options = parser.parse_args()
    os.chdir(options.folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port), Handler)
    print("web: serving %s at http://127.0.0.1:%d/" % (options.folder, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
