#!/usr/bin/env python3
"""How long orvex-lsp takes from a change of a large program to its diagnostics.

    bench/lsp_latency.py [--full] ORVEX_LSP [LINES] [ROUNDS]

Generates a source of LINES lines (default 60000) with bench/gen_source.py
(seed 6809), opens it in orvex-lsp as an editor does, then sends ROUNDS
(default 30) changes, one at a time, each an incremental edit of the middle
line (every other one an error), and times each from the moment the change
is written until the diagnostics of that version are read back.  With
--full each change sends the whole text instead, as a client without
incremental changes does.
Prints the median, the fastest and the slowest round and the server's CPU
time a change (from /proc), and checks that every round's diagnostics are
the right ones.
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


def server_cpu(pid):
    """The server's user and system CPU time so far, in milliseconds (Linux)."""
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000.0 / os.sysconf("SC_CLK_TCK")


def main():
    full = "--full" in sys.argv
    if full:
        sys.argv.remove("--full")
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
        cpu_before = server_cpu(client.proc.pid)
        for r in range(rounds):
            version = r + 2
            # An undefined name on odd rounds, a comment line on even ones,
            # in place of the middle line: one incremental edit, as an
            # editor sends it (or the whole text with --full).
            line = " LDX NOWHERE" if r % 2 else "* change %d" % r
            edit = {"range": {"start": {"line": middle, "character": 0},
                              "end": {"line": middle, "character": len(rows[middle])}},
                    "text": line}
            rows[middle] = line
            start = time.perf_counter()
            client.notify("textDocument/didChange",
                          {"textDocument": {"uri": "file://" + src, "version": version},
                           "contentChanges": [{"text": "\n".join(rows)} if full else edit]})
            d = client.diagnostics(src, version, timeout=60)
            times.append((time.perf_counter() - start) * 1000)
            got = [(x["range"]["start"]["line"], x["message"]) for x in d["diagnostics"]]
            assert got == ([(middle, "Undefined label")] if r % 2 else []), got
        cpu = (server_cpu(client.proc.pid) - cpu_before) / rounds
        print("%d lines, %d %s changes: median %.1f ms, fastest %.1f ms, slowest %.1f ms; "
              "server CPU %.1f ms a change" %
              (lines, rounds, "whole-text" if full else "incremental", statistics.median(times),
               min(times), max(times), cpu))
        client.finish()
    finally:
        client.kill()


if __name__ == "__main__":
    main()
