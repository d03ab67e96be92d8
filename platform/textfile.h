// Buffered text files with the assembler's line rules.
//
// TextReader reads a source one line at a time: at most 255 characters are
// kept, the rest of a longer line is skipped; CR, LF and CR LF each end a
// line; Ctrl-Z ends the text like the physical end of the file; a last line
// without a line end is read like any other.  TextWriter writes lines that
// end with CR LF.  Every failed open, read, write or close throws IoError,
// which carries the file name and the system's message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

class IoError : public std::runtime_error {
  public:
    IoError(std::string file, std::string reason);
    const std::string& file() const { return file_; }
    const std::string& reason() const { return reason_; }

  private:
    std::string file_;
    std::string reason_;
};

class TextReader {
  public:
    static constexpr std::size_t kMaxLine = 255;

    TextReader() = default;
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Opens an existing regular file; anything else (a folder, a FIFO, a
    // device) or a missing file is an IoError, and no open ever waits.
    void open(const std::string& path);
    // Reads from memory instead of a file (tests, fuzzing); `text` must outlive the reader.
    void openMemory(std::string_view text);
    bool isOpen() const { return fd_ >= 0 || memory_; }

    // True when no character is left or the next character is Ctrl-Z.
    bool eof();
    // Reads one line into `buf` (room for kMaxLine + 1), NUL-terminated; returns its length.
    std::size_t readLine(char* buf);
    // Back to the first character, for the second pass.
    void rewind();
    // Where the next line begins, counted from the first character; seek
    // goes back to such a place (which a pass read before) without
    // reading what lies between.
    uint64_t tell() const { return base_ + at_; }
    void seek(uint64_t offset);
    void close();
    const std::string& name() const { return name_; }

  private:
    int peek();  // next byte or -1 at the physical end; does not consume
    bool fill();

    std::string name_;
    int fd_ = -1;
    bool memory_ = false;
    bool ended_ = false;  // Ctrl-Z seen
    std::vector<unsigned char> own_;
    const unsigned char* buf_ = nullptr;
    std::size_t len_ = 0;
    std::size_t at_ = 0;
    uint64_t base_ = 0;  // the offset in the file of buf_[0]
};

// Receives what a TextWriter opened with openSink writes, one buffered block at a time.
class TextSink {
  public:
    virtual ~TextSink() = default;
    virtual void put(std::string_view block) = 0;
};

class TextWriter {
  public:
    TextWriter() = default;
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // Creates the file or empties an existing one.
    void open(const std::string& path);
    // Collects the text in `sink` instead of a file (tests, fuzzing).
    void openMemory(std::string* sink);
    // Hands the text to `sink` block by block as the buffer fills, and the rest at close.
    void openSink(TextSink* sink);
    bool isOpen() const { return fd_ >= 0 || sink_ != nullptr || stream_ != nullptr; }

    void write(std::string_view text);
    void write(char c) {
        if (used_ == sizeof buf_) flush();
        buf_[used_++] = c;
    }
    // Ends the current line with CR LF.
    void endLine() {
        write('\r');
        write('\n');
    }
    void writeLine(std::string_view text) {
        if (text.size() + 2 <= sizeof buf_ - used_) {  // the usual case: one copy
            std::memcpy(buf_ + used_, text.data(), text.size());
            used_ += text.size();
            buf_[used_++] = '\r';
            buf_[used_++] = '\n';
            return;
        }
        write(text);
        endLine();
    }
    // Writes what is buffered and closes; a failure is an IoError.
    void close();
    const std::string& name() const { return name_; }

  private:
    void flush();

    std::string name_;
    int fd_ = -1;
    std::string* sink_ = nullptr;
    TextSink* stream_ = nullptr;
    std::size_t used_ = 0;
    char buf_[1 << 16];
};

}  // namespace orvex
