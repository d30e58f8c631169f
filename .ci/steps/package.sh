#!/usr/bin/env bash
# The Debian package: CPack makes the .deb from build/, dpkg installs it, the
# installed game plays the headless demo from a folder that holds no
# resources (so they must come from /usr/share/vexaris) and its summary must
# show the stage cleared and the result screen; talvor checks the installed
# tree, the desktop entry and the AppStream file are validated, and the
# package is removed again, leaving nothing of it in /usr.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
fail() {
  echo "package: $*" >&2
  exit 1
}
[ "$(id -u)" -eq 0 ] || fail "installs with dpkg: run as root"
if [ ! -x build/bin/vexaris ]; then
  bash scripts/build
fi
rm -f build/vexaris_*.deb
cmake --build build --target package >/dev/null
deb=$(ls build/vexaris_*.deb)
echo "package: $(basename "$deb") $(du -h "$deb" | cut -f1)"
dpkg-deb --contents "$deb" >build/package-contents.txt
for path in ./usr/bin/vexaris ./usr/bin/talvor ./usr/share/vexaris/ \
  ./usr/share/applications/io.github.vexaris.Vexaris.desktop \
  ./usr/share/icons/hicolor/scalable/apps/vexaris.svg \
  ./usr/share/metainfo/io.github.vexaris.Vexaris.metainfo.xml; do
  grep -q " $path\$" build/package-contents.txt || grep -q " $path " build/package-contents.txt ||
    fail "the package lacks $path"
done

work=$(mktemp -d)
cleanup() {
  dpkg -r vexaris >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
dpkg -i "$deb" >/dev/null
desktop-file-validate /usr/share/applications/io.github.vexaris.Vexaris.desktop
appstreamcli validate --no-net --pedantic /usr/share/metainfo/io.github.vexaris.Vexaris.metainfo.xml >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "the AppStream metadata does not validate"; }

cp scripts/demo.vxs "$work/demo.vxs"
summary=$(cd "$work" && /usr/bin/vexaris --headless --autopilot --null-renderer --mute --seed 7 \
  --script demo.vxs --data-dir "$work/data" 2>"$work/game.log" | tail -n 1) ||
  { tail -n 20 "$work/game.log" >&2; fail "the installed game failed"; }
echo "package: installed game: $summary"
case "$summary" in
*"scene=UIGameResultLayer stage=0:0:0 cleared"*) ;;
*) fail "the installed game did not play the demo to the result screen" ;;
esac
(cd "$work" && /usr/bin/talvor lint /usr/share/vexaris >/dev/null) || fail "talvor finds the installed resources broken"

dpkg -r vexaris >/dev/null
for path in /usr/bin/vexaris /usr/bin/talvor /usr/share/vexaris; do
  [ ! -e "$path" ] || fail "$path is left after removal"
done
cd "$root"
echo "package: installed, played the demo, removed"
