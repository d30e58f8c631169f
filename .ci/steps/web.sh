#!/usr/bin/env bash
# The web build in a real browser (host/web/browser-test.mjs): scripts/web
# builds it, Debian's headless chromium with touch emulation on a phone-sized
# page taps from the main menu into stage 1, drags the fighter, hides the
# page, reloads and finds the save, plays a replay recorded by the native
# build and compares its state hashes, and times a whole autopilot stage's
# frames; then the page without WebGL and without storage. The figures are
# printed. Everything it writes stays in build-web/.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
fail() {
  echo "web: $*" >&2
  exit 1
}
# Debian's chromium, node and npm (a node that brings its own npm counts).
missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

started=$SECONDS
bash scripts/web
echo "web: built in $((SECONDS - started)) s"
# As after the first install (.ci/run): the package cache goes, the disk is small.
if [ "$(id -u)" -eq 0 ] && [ -n "${CI:-}" ]; then apt-get clean; fi
echo "web: the web libraries' cache: $(du -sh "${VEXARIS_WEB_DEPS:-$HOME/.cache/vexaris/web-deps}" | cut -f1)"
for f in build-web/web/index.*; do
  echo "web: $(basename "$f") $(stat -c %s "$f") bytes, $(gzip -6 -c "$f" | wc -c) gzipped"
done

# The test's own packages from npm; puppeteer-core brings no browser.
test_dir=build-web/browser-test
mkdir -p "$test_dir"
cp host/web/package.json host/web/package-lock.json host/web/browser-test.mjs "$test_dir/"
(cd "$test_dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)

# Replays recorded by the native build, with the state hashes to compare:
# the menus into ten seconds of stage 1, and the whole of stage 1.
[ -x build/bin/vexaris ] || fail "scripts/web builds build/bin/vexaris first"
mkdir -p build-web/web/replays
work=$(mktemp -d)
server=""
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
record() {
  local name=$1
  shift
  build/bin/vexaris --headless --null-renderer --mute --seed 7 --record "build-web/web/replays/$name.vxr" --verify \
    --data-dir "$work/$name" "$@" >/dev/null 2>"$work/$name.log" ||
    { tail "$work/$name.log" >&2; fail "the native build could not record the $name replay"; }
  build/bin/vexaris --headless --null-renderer --replay "build-web/web/replays/$name.vxr" --verify \
    2>"$work/$name-replay.log" | tail -n 1
}
start_summary=$(record start --autopilot --script host/web/replay-start.vxs)
stage_summary=$(record stage --autopilot --stage 0:0:0)
echo "web: native replays: start: $start_summary; stage: $stage_summary"

/usr/bin/python3 host/web/serve.py --port 0 build-web/web >"$work/serve.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  grep -q "http://" "$work/serve.log" && break
  sleep 0.1
done
url=$(grep -o 'http://[0-9.:]*/' "$work/serve.log") || fail "the server did not start"
mkdir -p build-web/browser-shots
(cd "$test_dir" && node browser-test.mjs "$url" "$root/build-web/browser-shots" \
  replays/start.vxr "$start_summary" replays/stage.vxr "$stage_summary")
