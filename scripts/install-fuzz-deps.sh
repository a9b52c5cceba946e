#!/usr/bin/env bash
# Installs what the fuzz build needs beyond scripts/install-deps.sh: clang and its libFuzzer and
# sanitizer runtimes. Kept apart so that the ordinary build and `make test` stay lean.
exec "$(dirname "$0")/install-deps.sh" clang libclang-rt-14-dev
