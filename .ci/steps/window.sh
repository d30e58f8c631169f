#!/usr/bin/env bash
# The real window under Xvfb with Mesa's software GL: the game runs 40 frames,
# frame 30 is written as a PNG, which must exist and show more than one colour.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ ! -x build/bin/vexaris ] || [ ! -x build/bin/vexaris-png-colours ]; then
  bash scripts/build
fi
shot=/tmp/ci-window.png
rm -f "$shot"
data=$(mktemp -d)
xvfb-run -a -s "-screen 0 1024x768x24" build/bin/vexaris --screenshot 30:"$shot" --frames 40 --data-dir "$data"
if [ ! -s "$shot" ]; then
  echo "window: no screenshot at $shot" >&2
  exit 1
fi
stats=$(build/bin/vexaris-png-colours "$shot")
echo "window: $stats"
colours=${stats##*colours=}
if [ "$colours" -le 1 ]; then
  echo "window: the screenshot is blank (one colour)" >&2
  exit 1
fi
