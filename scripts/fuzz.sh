#!/usr/bin/env bash
# Builds the fuzzers (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for SECONDS seconds
# (default 60), starting from its seed corpus in tests/fuzz/corpus/. Inputs
# found along the way go to build-fuzz/corpus/, a crashing input to
# build-fuzz/artifacts/. Exits non-zero when any fuzzer found a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
fuzzers=(band_log parameter_file call_loc key_decoder net_wire contact_extras settings_file voice_clip)

command -v clang++ >/dev/null 2>&1 || { echo "fuzz.sh: clang++ is needed" >&2; exit 2; }
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DTESKALO_FUZZ=ON >/dev/null
ninja -C build-fuzz -j "${FUZZ_JOBS:-6}" "${fuzzers[@]/%/_fuzzer}"

mkdir -p build-fuzz/artifacts
failed=0
for f in "${fuzzers[@]}"; do
    mkdir -p "build-fuzz/corpus/$f"
    echo "fuzz $f: ${seconds} s"
    # New inputs go to the first directory; the seeds in the tree are only read.
    # No input of 4 KiB may make a loader ask for half a gigabyte at once (a
    # length read from a header is a claim, not a size).
    if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "build-fuzz/${f}_fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 -malloc_limit_mb=512 \
        -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$f-" \
        "build-fuzz/corpus/$f" "tests/fuzz/corpus/$f" >"build-fuzz/$f.log" 2>&1; then
        echo "FAIL $f: see build-fuzz/$f.log and build-fuzz/artifacts/" >&2
        tail -30 "build-fuzz/$f.log" >&2
        failed=1
    fi
done
exit $failed
