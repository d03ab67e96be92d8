// The Language Server Protocol's framing: each message is a header block
// ("Content-Length: N", CR LF, a blank line) and N bytes of JSON.  The
// reader takes messages from a file descriptor; the writer sends them from
// a thread of its own, so that a client that reads slowly never holds up
// the server.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace orvex::lsp {

class MessageReader {
  public:
    // A body larger than this is read and dropped: no editor sends one.
    static constexpr std::size_t kMaxBody = std::size_t(1) << 30;

    explicit MessageReader(int fd) : fd_(fd) {}
    enum Status { kMessage, kBadHeader, kEnd };
    // The next message's body; kBadHeader for a header block without a
    // usable length (its body cannot be found, the next header is looked
    // for); kEnd at the end of the input.
    Status next(std::string& body);

  private:
    bool fill();
    bool readLine(std::string& line);

    int fd_;
    std::string buf_;
    std::size_t at_ = 0;
    bool ended_ = false;
};

class MessageWriter {
  public:
    explicit MessageWriter(int fd);
    ~MessageWriter();  // sends what is queued, then stops
    MessageWriter(const MessageWriter&) = delete;
    MessageWriter& operator=(const MessageWriter&) = delete;

    // Queues a message body; returns at once.
    void send(std::string body);
    // Waits until everything queued is written (or the output is gone), at
    // most `limit`; false when the client has not taken it all by then.
    bool flush(std::chrono::milliseconds limit);

  private:
    void run();

    int fd_;
    std::mutex mutex_;
    std::condition_variable wake_, drained_;
    std::deque<std::string> queue_;
    bool writing_ = false;
    bool stop_ = false;
    bool broken_ = false;  // the output is closed: messages are dropped
    std::thread thread_;
};

}  // namespace orvex::lsp
