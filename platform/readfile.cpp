/*
 * Opens the file, checks through the open handle that it is a regular file within the limit, then
 * reads it in one call sized by that check. Each failure path closes the handle before throwing.
 */
#include "platform/readfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "platform/textfile.h"

namespace orvex {

std::string readWholeFile(const std::string& path, std::size_t limit) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw IoError(path, std::strerror(errno));
    struct stat st;
    if (fstat(fileno(f), &st) != 0) {
        // fclose() may change errno, so the reason is saved first.
        const int e = errno;
        std::fclose(f);
        throw IoError(path, std::strerror(e));
    }
    if (S_ISDIR(st.st_mode)) {
        std::fclose(f);
        throw IoError(path, "is a directory");
    }
    if (!S_ISREG(st.st_mode)) {
        std::fclose(f);
        throw IoError(path, "not a regular file");
    }
    // A file of exactly `limit` bytes is accepted.
    if (std::size_t(st.st_size) > limit) {
        std::fclose(f);
        throw IoError(path, "larger than " + std::to_string(limit) + " bytes");
    }
    std::string bytes(std::size_t(st.st_size), '\0');
    const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) throw IoError(path, "read error");
    // A file that shrank after the size check gives a shorter string, not an error.
    bytes.resize(n);
    return bytes;
}

}  // namespace orvex
