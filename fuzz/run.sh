#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into fuzz-build/ and runs them for about a
# minute in all (FUZZ_SECONDS: two thirds for the RTF reader, one third for the adapter
# to the control's document) from the RTF fixtures and the seeds here. Exits non-zero
# on a crash, a sanitizer report, a broken model or round trip, an input that takes
# more than a second, or one that needs more than 2 GB.
set -euo pipefail
cd "$(dirname "$0")/.."
out=fuzz-build
mkdir -p "$out/artifacts"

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

codec=(src/ui/rtf/rtf_reader.cpp src/ui/rtf/rtf_writer.cpp src/ui/rtf/rtf_model.cpp src/ui/rtf/codepage.cpp
       src/common/ansi.cpp)
# build TARGET PKG-CONFIG-MODULES SOURCES...
build() {
    local target=$1 modules=$2
    shift 2
    # shellcheck disable=SC2046,SC2086
    "$cxx" -std=c++20 -O1 -g -fPIC -fno-omit-frame-pointer \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -Isrc $(pkg-config --cflags $modules) "fuzz/$target.cpp" "$@" $(pkg-config --libs $modules) \
        -o "$out/$target"
}
build rtf_reader_fuzzer Qt6Core "${codec[@]}"
# The adapter reaches into Qt's document internals (src/ui/rtf/piece_table.cpp).
qtinc=$(pkg-config --variable=includedir Qt6Gui)
qtver=$(pkg-config --modversion Qt6Gui)
build rtf_control_fuzzer "Qt6Core Qt6Gui Qt6Widgets" "${codec[@]}" src/ui/rtf/rtf_codec.cpp src/ui/rtf/piece_table.cpp \
    src/ui/text_format.cpp src/ui/bullets.cpp src/ui/platform.cpp \
    -I"$qtinc/QtCore/$qtver" -I"$qtinc/QtCore/$qtver/QtCore" -I"$qtinc/QtGui/$qtver" -I"$qtinc/QtGui/$qtver/QtGui"

seeds="$out/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"
cp tests/fixtures/rtf/*.rtf fuzz/seeds/* "$seeds"/

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
total=${FUZZ_SECONDS:-60}
# run TARGET SECONDS
run() {
    mkdir -p "$out/corpus-$1"
    "$out/$1" "$out/corpus-$1" "$seeds" \
        -dict=fuzz/rtf.dict -max_len=65536 -timeout=1 -rss_limit_mb=2048 \
        -max_total_time="$2" -print_final_stats=1 \
        -artifact_prefix="$out/artifacts/$1-"
}
run rtf_reader_fuzzer $(( (total * 2 + 2) / 3 ))
run rtf_control_fuzzer $(( total / 3 > 0 ? total / 3 : 1 ))
