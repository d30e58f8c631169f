#!/usr/bin/env bash
# Every tracked C++ source is formatted by the tree's .clang-format
# (bash scripts/format applies it).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/format --check
echo "format: every source is formatted"
