#include "platform/replacefile.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/textfile.h"

namespace orvex {

namespace {

// Writes all of `text` to `fd`; false with errno set on a failure.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(std::size_t(n));
    }
    return true;
}

[[noreturn]] void fail(const std::string& path) { throw IoError(path, std::strerror(errno)); }

}  // namespace

void replaceFile(const std::string& path, std::string_view text) {
    struct stat st;
    bool exists = ::lstat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) fail(path);
        bool ok = writeAll(fd, text);
        int saved = errno;
        if (::close(fd) != 0 && ok) fail(path);
        errno = saved;
        if (!ok) fail(path);
        return;
    }
    std::vector<char> temp(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    temp.insert(temp.end(), suffix, suffix + sizeof suffix);  // with its NUL
    int fd = ::mkstemp(temp.data());
    if (fd < 0) fail(path);
    // mkstemp makes the file private; it gets the mode a new file would get
    // (or the old file's).
    mode_t mode = exists ? st.st_mode & 07777 : 0;
    if (!exists) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = writeAll(fd, text) && ::fchmod(fd, mode) == 0;
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && ::rename(temp.data(), path.c_str()) == 0) return;
    if (ok) saved = errno;
    ::unlink(temp.data());
    errno = saved;
    fail(path);
}

}  // namespace orvex
