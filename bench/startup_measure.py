#!/usr/bin/env python3
"""Start-up measurement of the back office, beside a minimal Qt program.

Reports, for each program, the time from process start to its first painted
frame and the resident memory at that moment: the back office
(quelva_ravureda) until the first frame of the sign-in route, started against
the platform test double that this script starts; the yardstick
(startup_empty_window) until the first frame of one empty window. The two are
started in turns, after one discarded warm-up run each. Not part of the tests.

Run from the checkout, after building the three programs:

    cmake --build build -j3 --target quelva_ravureda fake_platform startup_empty_window
    bench/startup_measure.py --build build --rounds 15

The display defaults to QT_QPA_PLATFORM=offscreen; set QT_QPA_PLATFORM=xcb
under xvfb-run to include a real X server. Each run gets a fresh settings
folder, so stored choices of the user do not change the figures, and a fresh
runtime folder: the back office's start tries to hand itself over to a
program already running (through a socket there) and then takes that socket
over, as every start does, without meeting a back office the user has open.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

PROBE = re.compile(rb"startup-probe monotonic-ns=(\d+) rss-kb=(-?\d+)")


def start_fake_platform(build, data):
    program = os.path.join(build, "testing", "fake_platform", "fake_platform")
    process = subprocess.Popen([program, "--port", "0", "--data", data], stdout=subprocess.PIPE)
    line = process.stdout.readline().decode()
    match = re.search(r"listening on (http://\S+)", line)
    if not match:
        process.kill()
        sys.exit("fake_platform did not start: " + line)
    return process, match.group(1)


def run_once(command, env, timeout):
    with tempfile.TemporaryDirectory() as home:
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)  # Qt uses a runtime folder only when it is private
        run_env = dict(env, XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                       XDG_DATA_HOME=os.path.join(home, "data"), XDG_RUNTIME_DIR=runtime)
        started = time.monotonic_ns()
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=run_env)
        try:
            out, _ = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.communicate()
            sys.exit("no first frame within %ss: %s" % (timeout, " ".join(command)))
    match = PROBE.search(out)
    if not match:
        sys.exit("no probe line from %s" % " ".join(command))
    return (int(match.group(1)) - started) / 1e6, int(match.group(2))


def summary(name, runs):
    times = [t for t, _ in runs]
    memory = [m for _, m in runs]
    return "%-24s first frame %7.1f ms (min %6.1f, max %6.1f)   resident %7.1f MB (min %6.1f, max %6.1f)" % (
        name, statistics.median(times), min(times), max(times),
        statistics.median(memory) / 1024, min(memory) / 1024, max(memory) / 1024)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(root, "build"))
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--timeout", type=float, default=60)
    args = parser.parse_args()

    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    server, host = start_fake_platform(args.build, os.path.join(root, "testing", "fake_platform", "data"))
    try:
        app = [os.path.join(args.build, "host", "quelva_ravureda"), "--api-host", host, "--report-first-frame"]
        empty = [os.path.join(args.build, "bench", "startup_empty_window")]
        run_once(app, env, args.timeout)
        run_once(empty, env, args.timeout)
        app_runs, empty_runs = [], []
        for _ in range(args.rounds):
            empty_runs.append(run_once(empty, env, args.timeout))
            app_runs.append(run_once(app, env, args.timeout))
    finally:
        server.terminate()
        server.wait()

    print("platform %s, %d rounds, QT_QPA_PLATFORM=%s (medians)" % (host, args.rounds, env["QT_QPA_PLATFORM"]))
    print(summary("empty Qt window", empty_runs))
    print(summary("quelva_ravureda sign-in", app_runs))
    extra_ms = statistics.median([t for t, _ in app_runs]) - statistics.median([t for t, _ in empty_runs])
    extra_mb = (statistics.median([m for _, m in app_runs]) - statistics.median([m for _, m in empty_runs])) / 1024
    print("difference               %+7.1f ms, %+7.1f MB" % (extra_ms, extra_mb))


if __name__ == "__main__":
    main()
