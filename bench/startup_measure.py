#!/usr/bin/env python3
"""Start-up measurement of the back office, beside a minimal Qt program.

Reports, for each program, the time from process start to its first painted
frame, the CPU time the process spent until then and its resident memory at
that moment: the back office (quelva_ravureda) until the first frame that
shows the start's own page whole (the sign-in form of a second start, or with
--first-start the language page), started against the platform test double
that this script starts; the yardstick (startup_empty_window) until the first
frame of one window showing a line of text. The two are started in turns,
after one discarded warm-up run each. With --png-dir, the last run of each
saves its measured frame there (back_office.png, yardstick.png), to show what
the figure measured. Not part of the tests.

Run from the checkout, after building the three programs:

    cmake --build build -j3 --target quelva_ravureda fake_platform startup_empty_window
    bench/startup_measure.py --build build --rounds 7 --png-dir /tmp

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

PROBE = re.compile(rb"startup-probe monotonic-ns=(\d+) rss-kb=(-?\d+) cpu-ms=(-?\d+)")

# The language was chosen at an earlier start: the start goes to the sign-in form.
SEEN_LANGUAGE = "[General]\nhas_seen_language_selection=true\n"


def start_fake_platform(build, data):
    program = os.path.join(build, "testing", "fake_platform", "fake_platform")
    process = subprocess.Popen([program, "--port", "0", "--data", data], stdout=subprocess.PIPE)
    line = process.stdout.readline().decode()
    match = re.search(r"listening on (http://\S+)", line)
    if not match:
        process.kill()
        sys.exit("fake_platform did not start: " + line)
    return process, match.group(1)


def run_once(command, env, timeout, kept_cache=None):
    """One start in a fresh home; with `kept_cache`, a later start: the
    language was chosen, and the cache folder is the one earlier starts
    filled."""
    with tempfile.TemporaryDirectory() as home:
        if kept_cache:
            os.makedirs(os.path.join(home, "config", "Quelva"))
            with open(os.path.join(home, "config", "Quelva", "quelva_ravureda.ini"), "w") as ini:
                ini.write(SEEN_LANGUAGE)
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)  # Qt uses a runtime folder only when it is private
        cache = kept_cache or os.path.join(home, "cache")
        run_env = dict(env, XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_CACHE_HOME=cache,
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
    return (int(match.group(1)) - started) / 1e6, int(match.group(2)), int(match.group(3))


def summary(name, runs):
    times = [t for t, _, _ in runs]
    memory = [m / 1024 for _, m, _ in runs]
    cpu = [c for _, _, c in runs]
    return "%-24s wall %6.1f / %6.1f ms   cpu %6.1f / %6.1f ms   resident %5.1f / %5.1f MB" % (
        name, min(times), statistics.median(times), min(cpu), statistics.median(cpu),
        min(memory), statistics.median(memory))


def ratio(app_runs, floor_runs, index):
    return statistics.median([r[index] for r in app_runs]) / statistics.median([r[index] for r in floor_runs])


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(root, "build"))
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--first-start", action="store_true",
                        help="measure the first start (the language page) instead of the sign-in form")
    parser.add_argument("--png-dir", help="save the measured frame of each program's last run here")
    args = parser.parse_args()

    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    server, host = start_fake_platform(args.build, os.path.join(root, "testing", "fake_platform", "data"))
    kept = tempfile.TemporaryDirectory()
    later = None if args.first_start else kept.name
    try:
        app = [os.path.join(args.build, "host", "quelva_ravureda"), "--api-host", host, "--report-first-frame"]
        empty = [os.path.join(args.build, "bench", "startup_empty_window")]
        run_once(app, env, args.timeout, later)
        run_once(empty, env, args.timeout)
        app_runs, empty_runs = [], []
        for run in range(args.rounds):
            png = args.png_dir and run == args.rounds - 1
            empty_runs.append(run_once(empty + (["--first-frame-png", os.path.join(args.png_dir, "yardstick.png")]
                                                if png else []), env, args.timeout))
            app_runs.append(run_once(app + (["--first-frame-png", os.path.join(args.png_dir, "back_office.png")]
                                            if png else []), env, args.timeout, later))
    finally:
        server.terminate()
        server.wait()
        kept.cleanup()

    page = "language page" if args.first_start else "sign-in form"
    print("platform %s, %d rounds, QT_QPA_PLATFORM=%s (min / median)" % (host, args.rounds, env["QT_QPA_PLATFORM"]))
    print(summary("window with a label", empty_runs))
    print(summary("quelva_ravureda " + page, app_runs))
    print("ratio of medians         wall %5.1fx   cpu %5.1fx   resident %4.1fx" % (
        ratio(app_runs, empty_runs, 0), ratio(app_runs, empty_runs, 2), ratio(app_runs, empty_runs, 1)))


if __name__ == "__main__":
    main()
