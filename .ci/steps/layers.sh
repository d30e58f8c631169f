#!/usr/bin/env bash
# The engine's modules include one another without a cycle (each sees only
# those below it): a new include that closes one fails here, naming it.
set -euo pipefail
cd "$(dirname "$0")/../.."
python3 scripts/engine-layers
