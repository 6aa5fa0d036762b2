#!/usr/bin/env bash
# Builds and runs every test twice: a normal build and an AddressSanitizer +
# UndefinedBehaviorSanitizer build; then the concurrency stress test and the MIDI
# link's tests under ThreadSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"

run_suite ()
{
    local dir="$1"; shift
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$dir" -j"$jobs"
    (cd "$dir" && ctest --output-on-failure -j"$jobs" -LE xvfb)
    if (cd "$dir" && ctest -N -L xvfb | grep -q 'Total Tests: [1-9]'); then
        (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -L xvfb)
    fi
}

run_suite "$root/build"
ASAN_OPTIONS="abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    run_suite "$root/build-sanitizers" -DKORVEX_SANITIZERS=ON

# ThreadSanitizer: the stress test, which exercises the threads together, and the
# MIDI link's tests, whose ports, senders and simulated synthesizer run threads of their own.
tsan_dir="$root/build-tsan"
cmake -S "$root" -B "$tsan_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEX_TSAN=ON
cmake --build "$tsan_dir" -j"$jobs" --target korvex_stress_tests korvex_midi_tests
(cd "$tsan_dir" && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --output-on-failure -j"$jobs" -L 'stress|midi')
