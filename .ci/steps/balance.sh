#!/usr/bin/env bash
# Every stage and difficulty played once by the autopilot (headless, null
# renderer): the build fails when content breaks a stage (an easy stage
# lost, a stage that never ends, one shorter than 90 s or longer than 5 min).
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ ! -x build/bin/vexaris ]; then
  bash scripts/build
fi
python3 scripts/balance --check --seeds 1 --jobs "$(nproc)"
echo "balance: every stage plays"
