#!/usr/bin/env bash
# Fuzzes the composer's song text reader for about half a minute from its
# seed corpus (see scripts/lib/run-fuzzer; crash inputs are kept in
# build-fuzz/artifacts-song/).
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/lib/run-fuzzer song "${VT_FUZZ_SECONDS:-30}" -max_len=4096
