#!/usr/bin/env bash
# Builds and runs every test: the include-direction check, the normal build
# (unit, headless and end-to-end tests), a Release build with GCC and a Debug
# build with Clang, the AddressSanitizer/UndefinedBehaviorSanitizer build of the
# suite and the ThreadSanitizer build of the keyer and tick tests. Warnings are
# errors in every build here.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# The code stays formatted: a formatting difference fails the run.
if command -v clang-format >/dev/null 2>&1; then
    git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' |
        xargs clang-format --dry-run --Werror
fi

# Each folder includes only the folders below it.
python3 scripts/check_layers.py

werror=-DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror" >/dev/null
ninja -C build
(cd build && ctest --output-on-failure -j "$jobs")

# What a packager builds, and a second compiler's view of the code.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ "$werror" >/dev/null
ninja -C build-release
cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ "$werror" >/dev/null
ninja -C build-clang
(cd build-clang && ctest --output-on-failure -j "$jobs" -E '^e2e$')

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESKALO_SANITIZE=ON "$werror" >/dev/null
ninja -C build-asan
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions="$PWD/../tests/lsan.supp" ctest --output-on-failure -j "$jobs")

# The keyer shares its state with the tick thread: its tests, with the one
# that runs the real thread, under ThreadSanitizer; so do the rig, rotator and
# network links with their own threads, alone and in the headless program.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESKALO_TSAN=ON "$werror" >/dev/null
ninja -C build-tsan teskalo_tests
(cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j "$jobs" \
    -R '^(Keyer|KeyPort|ClockTick|TickThread|StopThreads|CrashHandler|EmergencyTerminal|DevicePortRegisters|AlsaFiles|RigLink|RotatorLink|RigInTheLog|AntennaTurn|NetLink|NetStation)')
