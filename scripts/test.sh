#!/usr/bin/env bash
# Builds and runs every test: the normal build (unit, headless and end-to-end
# tests), the AddressSanitizer/UndefinedBehaviorSanitizer build of the suite and
# the ThreadSanitizer build of the keyer and tick tests.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# The code stays formatted: a formatting difference fails the run.
if command -v clang-format >/dev/null 2>&1; then
    git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' |
        xargs clang-format --dry-run --Werror
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build
(cd build && ctest --output-on-failure -j "$jobs")

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESKALO_SANITIZE=ON >/dev/null
ninja -C build-asan
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions="$PWD/../tests/lsan.supp" ctest --output-on-failure -j "$jobs")

# The keyer shares its state with the tick thread: its tests, with the one
# that runs the real thread, under ThreadSanitizer; so do the rig and rotator
# links with their own threads.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESKALO_TSAN=ON >/dev/null
ninja -C build-tsan teskalo_tests
(cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j "$jobs" \
    -R '^(Keyer|KeyPort|ClockTick|TickThread|DevicePortRegisters|RigLink|RotatorLink)')
