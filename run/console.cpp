/*
 * Connects the simulated devices to standard input and output. get() reads at once or polls first,
 * depending on the kind of input, and puts the terminal in raw mode on the way if a device asked
 * for characters. The saved settings are file-wide, so that restore(), the destructor and the exit
 * handler share one undo, which does nothing when the terminal is not raw.
 */
#include "run/console.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace orvex::run {

namespace {

// The terminal's settings before raw mode, for every way out.
struct termios savedTerminal;
volatile bool terminalRaw = false;

void restoreTerminal() {
    if (terminalRaw) {
        ::tcsetattr(0, TCSANOW, &savedTerminal);
        terminalRaw = false;
    }
}

}  // namespace

StdConsole::StdConsole() {
    struct stat st;
    terminal_ = ::isatty(0);
    blockingOk_ =
        ::fstat(0, &st) == 0 && (S_ISREG(st.st_mode) || S_ISCHR(st.st_mode)) && !terminal_;
}

StdConsole::~StdConsole() { restore(); }

void StdConsole::restore() { restoreTerminal(); }

void StdConsole::enterRaw() {
    // Runs before each read, so after restore() the next get() makes the terminal raw again.
    if (!terminal_ || !characterMode_ || terminalRaw) return;
    struct termios raw;
    if (::tcgetattr(0, &savedTerminal) != 0) {
        terminal_ = false;
        return;
    }
    static bool registered = false;
    if (!registered) {
        // Registered before the settings change, so that an exit after that finds the handler in
        // place.
        std::atexit(restoreTerminal);
        registered = true;
    }
    raw = savedTerminal;
    raw.c_lflag &= tcflag_t(~(ICANON | ECHO | ECHONL | IEXTEN));
    raw.c_iflag &= tcflag_t(~(ICRNL | INLCR | IGNCR | IXON));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(0, TCSANOW, &raw) == 0) terminalRaw = true;
}

void StdConsole::put(uint8_t c) {
    std::putchar(c);
    lastOut_ = c;
}

void StdConsole::flush() { std::fflush(stdout); }

int StdConsole::get(bool wait) {
    if (ended_) return kEnd;
    enterRaw();
    // The prompt before the program waits or polls for the answer.
    if (wait || !blockingOk_) std::fflush(stdout);
    if (!wait && !blockingOk_) {
        struct pollfd p = {0, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return kNone;
    }
    unsigned char c;
    // Bypasses stdio, whose buffer could hold bytes that poll() does not see.
    const ssize_t n = ::read(0, &c, 1);
    if (n == 1) return c;
    // A signal during a wait: the run ends, and its summary says why.
    if (n < 0 && errno == EINTR) return wait ? kEnd : kNone;
    ended_ = true;
    return kEnd;
}

}  // namespace orvex::run
