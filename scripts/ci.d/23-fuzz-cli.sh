#!/usr/bin/env bash
# Fuzzes the command line and the environment (option values, titles, the
# archive password, COLORTERM) for about half a minute from its seed corpus:
# the parser, the title sequence, the recording header checked as strict
# JSON and the archive opened with the password (see fuzz/cli/FuzzCli.cpp
# and scripts/lib/run-fuzzer; crash inputs are kept in
# build-fuzz/artifacts-cli/).
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/lib/run-fuzzer cli "${VT_FUZZ_SECONDS:-30}" -max_len=1024
