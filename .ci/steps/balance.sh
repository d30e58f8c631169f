#!/usr/bin/env bash
# Both autopilot profiles play every stage and difficulty for the seeds of
# docs/balance.md (headless, null renderer): the build fails when the
# committed balance differs from a fresh run (so a change to play shows its
# effect in the same commit) or when a run breaks (the game fails, a stage
# never ends). About a minute and a half on 4 cores.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ ! -x build/bin/vexaris ]; then
  bash scripts/build
fi
python3 scripts/balance --check --jobs "$(nproc)"
echo "balance: docs/balance.md is that of this build"
