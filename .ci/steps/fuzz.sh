#!/usr/bin/env bash
# Fuzzes every target briefly (the file formats, the layouts, the scripts,
# the editor sources and the game itself): builds fuzz/*_fuzz.cpp with clang
# and libFuzzer in build-fuzz/ and runs each for about 30 s on its seed corpus
# (fuzz/corpus/<name without _fuzz>/), whose files, past crashers included,
# all run first. New inputs go to build-fuzz/, never
# into the source tree. Any crash, leak, read past the data or oversized
# allocation fails the step.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${FUZZ_SECONDS:-30}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEXARIS_FUZZ=ON -DVEXARIS_TESTS=OFF -DVEXARIS_WERROR=ON >/dev/null

targets=()
for src in fuzz/*_fuzz.cpp; do
  targets+=("$(basename "$src" .cpp)")
done
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]}"

export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p build-fuzz/artifacts
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  work=build-fuzz/corpus/$name
  mkdir -p "$work" "fuzz/corpus/$name"
  echo "-- $target (${seconds} s)"
  "build-fuzz/bin/$target" -max_total_time="$seconds" -rss_limit_mb=1024 -malloc_limit_mb=256 \
    -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1 "$work" "fuzz/corpus/$name" 2>&1 | tail -n 12
  status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ]; then
    echo "$target failed (status $status); inputs in build-fuzz/artifacts/"
    exit 1
  fi
done
