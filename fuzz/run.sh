#!/usr/bin/env bash
# Builds the RTF reader's libFuzzer target with clang into fuzz-build/ and runs it for
# about a minute (FUZZ_SECONDS) from the RTF fixtures and the seeds here. Exits
# non-zero on a crash, a sanitizer report, a broken model or round trip, an input
# that takes more than a second, or one that needs more than 2 GB.
set -euo pipefail
cd "$(dirname "$0")/.."
out=fuzz-build
mkdir -p "$out/corpus" "$out/artifacts"

cxx=${CXX_FUZZ:-}
if [ -z "$cxx" ]; then
    for c in clang++ clang++-14; do
        if command -v "$c" >/dev/null; then cxx=$c; break; fi
    done
fi
if [ -z "$cxx" ]; then
    echo "fuzz/run.sh: clang++ not found" >&2
    exit 1
fi

sources=(fuzz/rtf_reader_fuzzer.cpp src/ui/rtf/rtf_reader.cpp src/ui/rtf/rtf_writer.cpp src/ui/rtf/rtf_model.cpp
         src/ui/rtf/codepage.cpp src/common/ansi.cpp)
# shellcheck disable=SC2046
"$cxx" -std=c++20 -O1 -g -fPIC -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -Isrc $(pkg-config --cflags Qt6Core) "${sources[@]}" $(pkg-config --libs Qt6Core) \
    -o "$out/rtf_reader_fuzzer"

seeds="$out/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"
cp tests/fixtures/rtf/*.rtf fuzz/seeds/* "$seeds"/

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$out/rtf_reader_fuzzer" "$out/corpus" "$seeds" \
    -dict=fuzz/rtf.dict -max_len=65536 -timeout=1 -rss_limit_mb=2048 \
    -max_total_time="${FUZZ_SECONDS:-60}" -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/"
