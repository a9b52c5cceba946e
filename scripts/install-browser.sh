#!/usr/bin/env bash
# Installs Debian's chromium, the headless browser the page test of `--check --pictures` loads the
# page in, when it is missing (a separate script: nothing else needs a browser).
set -euo pipefail
exec "$(dirname "$0")/install-deps.sh" chromium
