#!/usr/bin/env bash
# The GL error check on the headless renderer: a build with VEXARIS_GL_CHECKS
# (the plain build compiles the check out, and the sanitizer build draws
# nothing) runs the loading screen into the main menu, then a stage played by
# the autopilot, both drawn offscreen with Mesa's GL and a screenshot taken.
# Any "GL error" line fails the step.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake -S . -B build-glcheck -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXARIS_WERROR=ON \
  -DVEXARIS_GL_CHECKS=ON -DVEXARIS_TESTS=OFF >/dev/null
cmake --build build-glcheck --parallel "${JOBS:-$(nproc)}" --target vexaris vexaris_resources

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  local name=$1
  shift
  local status=0
  build-glcheck/bin/vexaris --headless --data-dir "$work/$name" --screenshot 120:"$work/$name.png" "$@" \
    >"$work/$name.log" 2>&1 || status=$?
  if grep -q "GL error" "$work/$name.log"; then
    grep "GL error" "$work/$name.log" >&2
    echo "gl-checks: $name drew with a GL error" >&2
    exit 1
  fi
  if [ "$status" -ne 0 ] || [ ! -s "$work/$name.png" ]; then
    tail -n 20 "$work/$name.log" >&2
    echo "gl-checks: $name failed (status $status) or drew nothing" >&2
    exit 1
  fi
  echo "gl-checks: $name: no GL error"
}
run menus --frames 300
run stage --stage 0:0:0 --autopilot --seed 7 --frames 1800
