#!/usr/bin/env bash
# Fuzzes the archive reader for about a minute from its seed corpus (see
# scripts/lib/run-fuzzer; crash inputs are kept in build-fuzz/artifacts-archive/).
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/lib/run-fuzzer archive "${VT_FUZZ_SECONDS:-60}" -max_len=4096
