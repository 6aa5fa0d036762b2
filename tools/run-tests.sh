#!/usr/bin/env bash
# Builds and runs every test twice: a normal build and an AddressSanitizer +
# UndefinedBehaviorSanitizer build; then the tests whose threads meet in the model
# under ThreadSanitizer. Each build is configured with the tests on, whatever an
# earlier configuration (tools/install.sh builds without them) left in its cache,
# and every ctest call fails when it finds no tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"

run_ctest ()
{
    local dir="$1"; shift
    (cd "$dir" && ctest --no-tests=error --output-on-failure "$@")
}

run_suite ()
{
    local dir="$1"; shift
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DKORVEX_BUILD_TESTS=ON "$@"
    cmake --build "$dir" -j"$jobs"
    run_ctest "$dir" -j"$jobs" -LE xvfb
    if (cd "$dir" && ctest -N -L xvfb | grep -q 'Total Tests: [1-9]'); then
        (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --no-tests=error --output-on-failure -L xvfb)
    fi
}

run_suite "$root/build"
ASAN_OPTIONS="abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    run_suite "$root/build-sanitizers" -DKORVEX_SANITIZERS=ON

# ThreadSanitizer: the stress test, which exercises the threads together; the MIDI
# link's tests, whose ports, senders and simulated synthesizer run threads of their
# own; and the core's tests, among them the settings, the bank store and its
# background writer, and the host face called from several threads.
tsan_dir="$root/build-tsan"
cmake -S "$root" -B "$tsan_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEX_TSAN=ON -DKORVEX_BUILD_TESTS=ON
cmake --build "$tsan_dir" -j"$jobs" --target korvex_stress_tests korvex_midi_tests korvex_core_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" run_ctest "$tsan_dir" -j"$jobs" -L 'stress|midi|core'
