#!/usr/bin/env bash
# The real window under Xvfb with Mesa's software GL, proving play: the game
# starts in stage 0:0:0 and runs 150 frames; frames 60 and 140 are written as
# PNGs, which must show more than one colour and differ from each other (a
# stuck screen draws the same picture twice), and the state file written at
# the end must show the stage on top with its clock and camera moving. The
# window's shut-down must leave the saved record. Everything it writes stays
# in build/ci-window/ inside this clone.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ ! -x build/bin/vexaris ] || [ ! -x build/bin/vexaris-png-colours ]; then
  bash scripts/build
fi
work=build/ci-window
rm -rf "$work"
mkdir -p "$work/data"
early=$work/frame-60.png
late=$work/frame-140.png
scripts/with-xvfb build/bin/vexaris --mute --stage 0:0:0 --frames 150 \
  --screenshot 60:"$early" --screenshot 140:"$late" --state-out "$work/state.json" --data-dir "$work/data"

fail() {
  echo "window: $*" >&2
  exit 1
}
for shot in "$early" "$late"; do
  [ -s "$shot" ] || fail "no screenshot at $shot"
  stats=$(build/bin/vexaris-png-colours "$shot")
  echo "window: $shot $stats"
  colours=${stats##*colours=}
  [ "$colours" -gt 1 ] || fail "$shot is blank (one colour)"
done
if cmp -s "$early" "$late"; then
  fail "frames 60 and 140 are the same picture: the screen is stuck"
fi
[ -s "$work/state.json" ] || fail "no state file"
python3 - "$work/state.json" <<'EOF'
import json, sys
state = json.load(open(sys.argv[1]))
problems = []
if state.get("scene") != "StageScene":
    problems.append("the screen on top is %r, not the stage" % state.get("scene"))
if not (state.get("stageTime") or 0) > 1:
    problems.append("the stage clock stands at %r s" % state.get("stageTime"))
if not (state.get("cameraPosition") or 0) > 0:
    problems.append("the camera stands at %r" % state.get("cameraPosition"))
for p in problems:
    print("window: " + p, file=sys.stderr)
if problems:
    sys.exit(1)
print("window: stage time %.2f s, camera at %s" % (state["stageTime"], state["cameraPosition"]))
EOF
[ -s "$work/data/talvor20130820qzn_db" ] || fail "the window's shut-down saved no record"
echo "window: play shown, record saved"
