#!/usr/bin/env python3
"""orvex-run on a terminal (a pseudo-terminal): a program that prompts and
then polls its ACIA.  The prompt shows while the program polls, keys reach
it as typed with no echo of the terminal's own, Enter arrives as CR, and
Ctrl-C, Ctrl-\\ or SIGTERM end the run with its summary and the terminal's settings
back as they were.

    terminal.py ORVEX_RUN
"""
import fcntl
import os
import pty
import select
import signal
import subprocess
import sys
import tempfile
import termios
import time

PROGRAM = """\
ACIA     EQU  $E000
         ORG  $0400
START    LDA  #3
         STA  ACIA
         LDX  #PROMPT
PUT      LDA  ,X+
         BEQ  WAIT
         STA  ACIA+1
         BRA  PUT
WAIT     LDA  ACIA
         LSRA
         BCC  WAIT         nothing typed yet
         LDA  ACIA+1
         CMPA #13
         BNE  ECHO
         LDA  #'!          Enter, as CR
ECHO     STA  ACIA+1
         BRA  WAIT
PROMPT   FCC  /name? /
         FCB  0
         END  START
"""

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)


def read_until(fd, text, seconds=10.0):
    """The terminal's output until `text` shows (or the time is up)."""
    got = b""
    end = time.monotonic() + seconds
    while text not in got and time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                chunk = os.read(fd, 4096)
            except OSError:
                break
            if not chunk:
                break
            got += chunk
    return got


def settings(fd):
    attrs = termios.tcgetattr(fd)
    return attrs[0], attrs[3]  # iflag, lflag


def start(orvex_run, source, *options):
    master, slave = pty.openpty()
    before = settings(slave)  # before the program can change them

    def controlling_terminal():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    proc = subprocess.Popen(
        [orvex_run, "-x", "--acia=0xE000", *options, source],
        stdin=slave, stdout=slave, stderr=slave,
        preexec_fn=controlling_terminal, close_fds=True)
    return proc, master, slave, before


def session(orvex_run, source, stop):
    proc, master, slave, before = start(orvex_run, source)
    check(before[1] & termios.ICANON and before[1] & termios.ECHO,
          "the terminal starts cooked, with echo")

    got = read_until(master, b"name? ")
    check(b"name? " in got, "the prompt shows while the program polls (%r)" % got)
    iflag, lflag = settings(slave)
    check(not lflag & termios.ICANON and not lflag & termios.ECHO and not iflag & termios.ICRNL,
          "raw, without echo, while the ACIA reads")

    os.write(master, b"ab")
    got = read_until(master, b"ab", 5)
    check(got == b"ab", "keys reach the program as typed, echoed once (%r)" % got)
    os.write(master, b"\r")
    got = read_until(master, b"!", 5)
    check(got == b"!", "Enter arrives as CR (%r)" % got)

    if stop == "SIGINT":
        os.write(master, b"\x03")  # Ctrl-C, through the terminal
    elif stop == "SIGQUIT":
        os.write(master, b"\x1c")  # Ctrl-\\
    else:
        proc.send_signal(signal.SIGTERM)
    got = read_until(master, b"cycles", 10)
    try:
        status = proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        status = proc.wait()
    got += read_until(master, b"\0", 0.5)
    want = 128 + getattr(signal, stop)
    check(status == want, "%s: exit status %d (%d)" % (stop, want, status))
    check(("\r\norvex-run: interrupted by %s at $04" % stop).encode() in got,
          "%s: the summary says where the run stopped, on a line of its own (%r)" % (stop, got))
    check(b"PC=04" in got and b"instructions" in got, "%s: the registers and counts" % stop)
    check(settings(slave) == before, "%s: the terminal's settings restored" % stop)
    os.close(master)
    os.close(slave)


def trace(orvex_run, source):
    """--trace on the terminal: each character the program writes shows
    before the trace line of the instruction that wrote it."""
    proc, master, slave, _ = start(orvex_run, source, "--trace")
    got = read_until(master, b"BCC", 10)
    proc.send_signal(signal.SIGINT)
    # Read on: the trace must not block on a full terminal while it ends.
    end = time.monotonic() + 20
    while proc.poll() is None and time.monotonic() < end:
        read_until(master, b"\0", 0.2)
    if proc.poll() is None:
        proc.kill()
    proc.wait()
    os.close(master)
    os.close(slave)
    check(b"n040C  B7E001" in got and b"a040C  B7E001" in got and b" 040C  B7E001" in got,
          "--trace interleaves with the program's output (%r)" % got[:400])


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: terminal.py ORVEX_RUN")
    try:
        os.close(os.open("/dev/ptmx", os.O_RDWR | os.O_NOCTTY))
    except OSError as e:
        print("no pseudo-terminals here (%s): skipped" % e)
        sys.exit(77)
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "prompt.asm")
        with open(source, "w") as f:
            f.write(PROGRAM)
        session(sys.argv[1], source, "SIGINT")
        session(sys.argv[1], source, "SIGTERM")
        session(sys.argv[1], source, "SIGQUIT")
        trace(sys.argv[1], source)
    print("run.terminal: %d failed" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
