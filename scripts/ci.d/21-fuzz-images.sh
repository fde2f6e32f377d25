#!/usr/bin/env bash
# Fuzzes the picture loaders for about a minute from their seed corpus (see
# scripts/lib/run-fuzzer; crash inputs are kept in build-fuzz/artifacts-images/).
set -euo pipefail
cd "$(dirname "$0")/../.."
# 16 KiB is room for real JPEG pictures; -rss_limit_mb keeps a runaway
# allocation from passing unnoticed.
scripts/lib/run-fuzzer images "${VT_FUZZ_SECONDS:-60}" -max_len=16384 -rss_limit_mb=1024
