#!/usr/bin/env python3
"""Times two commands in turn - A B A B ... - and prints their medians and
the ratio B/A taken pair by pair, so that a machine whose speed drifts
(other work starting or ending) moves both sides of each pair alike.

    bench/compare.py RUNS COMMAND_A... -- COMMAND_B...

Wall time is a monotonic clock around each child; CPU time (user + system)
is the kernel's accounting of the child, from wait4.  Two warm-up pairs are
not counted.  Prints one line: medians of A and B (wall and CPU, ms) and the
median pairwise ratios B/A.
"""

import os
import statistics
import sys
import time


def run_once(argv):
    devnull = os.open(os.devnull, os.O_RDWR)
    try:
        start = time.perf_counter_ns()
        pid = os.posix_spawnp(argv[0], argv, os.environ,
                              file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 0),
                                            (os.POSIX_SPAWN_DUP2, devnull, 1)])
        _, status, usage = os.wait4(pid, 0)
        wall = (time.perf_counter_ns() - start) / 1e9
    finally:
        os.close(devnull)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("compare: %s exited with status %d" % (" ".join(argv), os.waitstatus_to_exitcode(status)))
    return wall, usage.ru_utime + usage.ru_stime


def main():
    args = sys.argv[1:]
    if len(args) < 4 or "--" not in args:
        sys.exit(__doc__)
    runs = int(args[0])
    split = args.index("--")
    a, b = args[1:split], args[split + 1:]
    for _ in range(2):
        run_once(a)
        run_once(b)
    wa, wb, ca, cb = [], [], [], []
    for _ in range(runs):
        w, c = run_once(a)
        wa.append(w)
        ca.append(c)
        w, c = run_once(b)
        wb.append(w)
        cb.append(c)
    med = statistics.median
    wall_ratio = med([y / x for x, y in zip(wa, wb)])
    cpu_ratio = med([y / x for x, y in zip(ca, cb) if x > 0]) if any(ca) else float("nan")
    print("%.2f %.2f %.2f %.2f %.3f %.3f" % (med(wa) * 1e3, med(wb) * 1e3, med(ca) * 1e3,
                                              med(cb) * 1e3, wall_ratio, cpu_ratio))


if __name__ == "__main__":
    main()
