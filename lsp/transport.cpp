/*
 * Turns a byte stream into message bodies and back. The reader collects input in buf_, with at_
 * marking what is already consumed: next() takes header lines through readLine(), then the body,
 * and fill() reads more when the buffer runs out. The writer's send() only queues, and its thread
 * in run() frames and writes one body at a time; mutex_ guards the queue and flags, and drained_
 * tells flush() that the queue is empty.
 */
#include "lsp/transport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace orvex::lsp {

bool MessageReader::fill() {
    if (ended_) return false;
    // Consumed bytes are removed only when nothing else is left or they exceed a megabyte, so the
    // remainder is not moved on every read.
    if (at_ > 0 && (at_ == buf_.size() || at_ > (1 << 20))) {
        buf_.erase(0, at_);
        at_ = 0;
    }
    char chunk[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            buf_.append(chunk, std::size_t(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        // End of input and a read error are treated alike, and the state is final.
        ended_ = true;
        return false;
    }
}

// One header line without its CR LF (a bare LF is taken too).
bool MessageReader::readLine(std::string& line) {
    for (;;) {
        std::size_t lf = buf_.find('\n', at_);
        if (lf != std::string::npos) {
            line.assign(buf_, at_, lf - at_);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            at_ = lf + 1;
            return true;
        }
        // A header line of a megabyte is no header: drop what is buffered.
        if (buf_.size() - at_ > (1 << 20)) {
            buf_.erase(0, buf_.size() - 1);
            at_ = 0;
        }
        if (!fill()) return false;
    }
}

MessageReader::Status MessageReader::next(std::string& body) {
    std::string line;
    long long length = -1;
    bool any = false;
    for (;;) {
        if (!readLine(line)) return kEnd;
        if (line.empty()) {
            if (!any) continue;  // blank lines between messages
            break;
        }
        any = true;
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        for (char& c : name) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (name != "content-length") continue;
        const char* p = line.c_str() + colon + 1;
        while (*p == ' ' || *p == '\t') ++p;
        // The bound is tested before each multiplication, so n stays below about 1.1e13 and cannot
        // overflow. A longer number leaves digits unread and, like "12x", gives -1.
        long long n = 0;
        bool digits = false;
        for (; *p >= '0' && *p <= '9' && n <= (1LL << 40); ++p, digits = true)
            n = n * 10 + (*p - '0');
        while (*p == ' ' || *p == '\t') ++p;
        length = digits && *p == '\0' ? n : -1;
    }
    if (length < 0) return kBadHeader;
    std::size_t want = std::size_t(length);
    // An oversized body is still consumed, so the next header is found where it should be.
    bool keep = want <= kMaxBody;
    body.clear();
    while (want > 0) {
        if (at_ == buf_.size() && !fill()) return kEnd;
        std::size_t take = std::min(want, buf_.size() - at_);
        if (keep) body.append(buf_, at_, take);
        at_ += take;
        want -= take;
    }
    if (at_ == buf_.size()) {
        buf_.clear();
        at_ = 0;
    }
    return keep ? kMessage : kBadHeader;
}

MessageWriter::MessageWriter(int fd) : fd_(fd), thread_([this] { run(); }) {}

MessageWriter::~MessageWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void MessageWriter::send(std::string body) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (broken_) return;
        queue_.push_back(std::move(body));
    }
    wake_.notify_one();
}

bool MessageWriter::flush(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    // writing_ covers the message already taken from the queue but not yet written.
    return drained_.wait_for(lock, limit,
                             [this] { return (queue_.empty() && !writing_) || broken_; });
}

void MessageWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // Tested before stop_, so the destructor's join waits until the queue is written or the
        // output fails.
        if (queue_.empty()) {
            if (stop_) return;
            continue;
        }
        std::string body = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        lock.unlock();
        std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
        out += body;
        bool ok = true;
        for (std::size_t done = 0; done < out.size();) {
            // A write may take only part: if 60 of 100 bytes go out, the next call starts at 60
            // and offers 40.
            ssize_t n = ::write(fd_, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            done += std::size_t(n);
        }
        lock.lock();
        writing_ = false;
        if (!ok) {
            // A failed write may have cut a message short, so nothing sent after it could be
            // framed correctly.
            broken_ = true;
            queue_.clear();
        }
        if (queue_.empty()) drained_.notify_all();
    }
}

}  // namespace orvex::lsp
