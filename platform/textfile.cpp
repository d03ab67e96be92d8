#include "textfile.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace orvex {

namespace {

constexpr unsigned char kCtrlZ = 0x1A;
constexpr std::size_t kReadChunk = 1 << 16;

[[noreturn]] void fail(const std::string& name, int err) {
    throw IoError(name, std::strerror(err));
}

// First CR, LF or Ctrl-Z in [p, end), or end.  Source lines are short, but
// every byte of the source passes here twice, so sixteen are tested at once.
const unsigned char* lineEnd(const unsigned char* p, const unsigned char* end) {
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), eot = _mm_set1_epi8(kCtrlZ);
    for (; end - p >= 16; p += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                   _mm_cmpeq_epi8(v, eot));
        if (int mask = _mm_movemask_epi8(hit)) return p + std::countr_zero(unsigned(mask));
    }
#endif
    while (p < end && *p != '\r' && *p != '\n' && *p != kCtrlZ) ++p;
    return p;
}

}  // namespace

IoError::IoError(std::string file, std::string reason)
    : std::runtime_error(file + ": " + reason), file_(std::move(file)), reason_(std::move(reason)) {
}

// ---------------------------------------------------------------- reading

TextReader::~TextReader() {
    if (fd_ >= 0) ::close(fd_);
}

void TextReader::open(const std::string& path) {
    close();
    name_ = path;
    // Opened without blocking, so that a FIFO without a writer cannot hang
    // the open itself; what it is decides before the first read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) fail(path, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        fail(path, err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode)) fail(path, EISDIR);
        // Both passes read the source from its start, and to its end: a
        // pipe cannot go back, and a device such as /dev/zero has no end.
        if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
            throw IoError(path, "not a regular file: a pipe cannot be read twice");
        throw IoError(path, "not a regular file: a device cannot be assembled");
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        int err = errno;
        ::close(fd);
        fail(path, err);
    }
    fd_ = fd;
    own_.resize(kReadChunk);
    buf_ = own_.data();
    len_ = at_ = 0;
    base_ = 0;
    ended_ = false;
}

void TextReader::openMemory(std::string_view text) {
    close();
    name_ = "(memory)";
    memory_ = true;
    buf_ = reinterpret_cast<const unsigned char*>(text.data());
    len_ = text.size();
    at_ = 0;
    base_ = 0;
    ended_ = false;
}

bool TextReader::fill() {
    if (memory_ || fd_ < 0) return false;
    for (;;) {
        ssize_t n = ::read(fd_, own_.data(), own_.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(name_, errno);
        }
        base_ += len_;
        len_ = static_cast<std::size_t>(n);
        at_ = 0;
        return n > 0;
    }
}

int TextReader::peek() {
    if (at_ == len_ && !fill()) return -1;
    return buf_[at_];
}

bool TextReader::eof() {
    if (ended_) return true;
    int c = peek();
    if (c == kCtrlZ) ended_ = true;
    return c < 0 || ended_;
}

std::size_t TextReader::readLine(char* out) {
    std::size_t n = 0;
    for (;;) {
        if (at_ == len_ && !fill()) break;
        // Scan the buffered run for the next line end or Ctrl-Z in one go.
        const unsigned char* start = buf_ + at_;
        const unsigned char* end = buf_ + len_;
        const unsigned char* from = start;
        const unsigned char* p = nullptr;  // the line end, once found
#ifdef __SSE2__
        // Most lines are short: copy whole blocks of 16 while they are
        // scanned, as long as they fit the buffer and the kept part of the
        // line; bytes copied past the line end are covered by the NUL.
        const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'),
                      eot = _mm_set1_epi8(kCtrlZ);
        while (end - from >= 16 && n + 16 <= kMaxLine) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), v);
            __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                       _mm_cmpeq_epi8(v, eot));
            if (int mask = _mm_movemask_epi8(hit)) {
                int k = std::countr_zero(unsigned(mask));
                p = from += k;
                n += std::size_t(k);
                break;
            }
            from += 16;
            n += 16;
        }
#endif
        if (!p) {
            p = lineEnd(from, end);
            std::size_t run = static_cast<std::size_t>(p - from);
            if (n < kMaxLine) {
                std::size_t take = run < kMaxLine - n ? run : kMaxLine - n;
                std::memcpy(out + n, from, take);
                n += take;
            }
        }
        at_ += static_cast<std::size_t>(p - start);
        if (p == end) continue;  // the line goes on in the next chunk
        if (*p == kCtrlZ) {
            ended_ = true;  // the text ends here; the Ctrl-Z stays unread
            break;
        }
        ++at_;
        if (*p == '\r' && peek() == '\n') ++at_;
        break;
    }
    out[n] = '\0';
    return n;
}

void TextReader::rewind() {
    ended_ = false;
    if (memory_) {
        at_ = 0;
        return;
    }
    if (fd_ < 0) return;
    if (::lseek(fd_, 0, SEEK_SET) < 0) fail(name_, errno);
    len_ = at_ = 0;
    base_ = 0;
}

void TextReader::seek(uint64_t offset) {
    ended_ = false;  // a Ctrl-Z at the new place is found again by eof
    if (offset >= base_ && offset <= base_ + len_) {
        at_ = static_cast<std::size_t>(offset - base_);
        return;
    }
    if (memory_ || fd_ < 0) return;
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) fail(name_, errno);
    base_ = offset;
    len_ = at_ = 0;
}

void TextReader::close() {
    memory_ = false;
    buf_ = nullptr;
    len_ = at_ = 0;
    base_ = 0;
    if (fd_ < 0) return;
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(name_, errno);
}

// ---------------------------------------------------------------- writing

TextWriter::~TextWriter() {
    if (fd_ >= 0) ::close(fd_);
}

void TextWriter::open(const std::string& path) {
    if (isOpen()) close();
    name_ = path;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) fail(path, errno);
    fd_ = fd;
    used_ = 0;
}

void TextWriter::openMemory(std::string* sink) {
    if (isOpen()) close();
    name_ = "(memory)";
    sink_ = sink;
    used_ = 0;
}

void TextWriter::openSink(TextSink* sink) {
    if (isOpen()) close();
    name_ = "(stream)";
    stream_ = sink;
    used_ = 0;
}

void TextWriter::write(std::string_view text) {
    while (!text.empty()) {
        if (used_ == sizeof buf_) flush();
        std::size_t take = std::min(text.size(), sizeof buf_ - used_);
        std::memcpy(buf_ + used_, text.data(), take);
        used_ += take;
        text.remove_prefix(take);
    }
}

void TextWriter::flush() {
    if (sink_) {
        sink_->append(buf_, used_);
        used_ = 0;
        return;
    }
    if (stream_) {
        std::size_t n = used_;
        used_ = 0;  // dropped even when the sink throws, so close does not hand it on again
        stream_->put(std::string_view(buf_, n));
        return;
    }
    std::size_t done = 0;
    while (done < used_) {
        ssize_t n = ::write(fd_, buf_ + done, used_ - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            used_ = 0;  // what failed is dropped, so close does not try it again
            fail(name_, errno);
        }
        done += static_cast<std::size_t>(n);
    }
    used_ = 0;
}

void TextWriter::close() {
    if (sink_ || stream_) {
        flush();
        sink_ = nullptr;
        stream_ = nullptr;
        return;
    }
    if (fd_ < 0) return;
    try {
        flush();
    } catch (...) {
        ::close(fd_);
        fd_ = -1;
        throw;
    }
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(name_, errno);
}

}  // namespace orvex
