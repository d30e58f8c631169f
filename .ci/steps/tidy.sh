#!/usr/bin/env bash
# clang-tidy with the tree's .clang-tidy over the game, engine, host and tool
# sources (the tests and benchmarks are left out for time): any finding fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ ! -f build/compile_commands.json ]; then
  bash scripts/build
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run-clang-tidy -p build -j "$(nproc)" -quiet "$PWD/(Classes|engine|host|tools)/" >"$log" 2>&1 || true
if grep -q 'warning:\|error:' "$log"; then
  grep -A3 'warning:\|error:' "$log" | sed 's/\x1b\[[0-9;]*m//g' | head -n 80
  echo "tidy: findings above (mend them, or say in .clang-tidy why a check is off)" >&2
  exit 1
fi
echo "tidy: no findings"
