#include "run/console.h"

#include <cstdio>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::run {

StdConsole::StdConsole() {
    struct stat st;
    blockingOk_ =
        ::fstat(0, &st) == 0 && (S_ISREG(st.st_mode) || S_ISCHR(st.st_mode)) && !::isatty(0);
}

void StdConsole::put(uint8_t c) { std::putchar(c); }

void StdConsole::flush() { std::fflush(stdout); }

int StdConsole::get(bool wait) {
    if (ended_) return kEnd;
    if (!wait && !blockingOk_) {
        struct pollfd p = {0, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return kNone;
    }
    if (wait) std::fflush(stdout);  // the prompt before the wait
    unsigned char c;
    const ssize_t n = ::read(0, &c, 1);
    if (n == 1) return c;
    ended_ = true;
    return kEnd;
}

}  // namespace orvex::run
