#!/usr/bin/env python3
"""How long orvex-lsp takes from a change of a large program to its diagnostics.

    bench/lsp_latency.py ORVEX_LSP [LINES] [ROUNDS]

Generates a source of LINES lines (default 60000) with bench/gen_source.py
(seed 6809), opens it in orvex-lsp as an editor does, then sends ROUNDS
(default 30) full-text changes, one at a time, each altering one line in
the middle (every other one an error), and times each from the moment the
change is written until the diagnostics of that version are read back.
Prints the median, the fastest and the slowest round and checks that every
round's diagnostics are the right ones.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "lsp"))
from lspclient import Client  # noqa: E402


def main():
    server = os.path.abspath(sys.argv[1])
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 60000
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 30
    work = tempfile.mkdtemp(prefix="orvex-lsp-bench-")
    src = os.path.join(work, "big.asm")
    subprocess.run([sys.executable, os.path.join(here, "gen_source.py"), str(lines), "--seed", "6809",
                    "-o", src], check=True)
    text = open(src).read()
    rows = text.split("\n")
    middle = len(rows) // 2
    client = Client(server, cwd=work)
    try:
        client.initialize()
        client.open(src, text)
        first = client.diagnostics(src, 1)
        assert first["diagnostics"] == [], first["diagnostics"][:3]
        times = []
        for r in range(rounds):
            version = r + 2
            changed = list(rows)
            # An undefined name on odd rounds, a comment line on even ones.
            changed[middle] = " LDX NOWHERE" if r % 2 else "* change %d" % r
            body = "\n".join(changed)
            start = time.perf_counter()
            client.change(src, body, version)
            d = client.diagnostics(src, version, timeout=60)
            times.append((time.perf_counter() - start) * 1000)
            got = [(x["range"]["start"]["line"], x["message"]) for x in d["diagnostics"]]
            assert got == ([(middle, "Undefined label")] if r % 2 else []), got
        print("%d lines, %d changes: median %.1f ms, fastest %.1f ms, slowest %.1f ms" %
              (lines, rounds, statistics.median(times), min(times), max(times)))
        client.finish()
    finally:
        client.kill()


if __name__ == "__main__":
    main()
