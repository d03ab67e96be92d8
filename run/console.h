// The terminal that the simulated devices talk to: characters out, and
// characters in, polled or waited for.  The standard one is standard input
// and output; tests give one of strings.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::run {

class Console {
  public:
    static constexpr int kNone = -1;  // nothing has come yet
    static constexpr int kEnd = -2;   // the input has ended

    virtual ~Console() = default;
    virtual void put(uint8_t c) = 0;
    // The next input character, kNone when `wait` is false and nothing is
    // there yet, or kEnd.
    virtual int get(bool wait) = 0;
    virtual void flush() {}
    // A device that reads characters as they are typed (the ACIA), not
    // lines: a terminal is put in raw mode for it.
    virtual void characterMode() {}
    // Undoes what characterMode() did to the terminal.
    virtual void restore() {}
};

// Standard input and output.  A regular file or /dev/null is read as it
// comes; a terminal or a pipe is polled without waiting unless asked to
// wait, so that a program polling its status register keeps running, and
// the output is flushed before each poll, so that a prompt shows.  In
// character mode a terminal is raw while the program reads it: no echo
// (the program echoes), keys as typed, Enter as CR; Ctrl-C still
// interrupts.  Its settings come back with restore(), at exit, or when a
// signal ends the run.
class StdConsole : public Console {
  public:
    StdConsole();
    ~StdConsole() override;
    void put(uint8_t c) override;
    int get(bool wait) override;
    void flush() override;
    void characterMode() override { characterMode_ = true; }
    void restore() override;
    // The last character written, or -1: the summary starts a line of its
    // own after output that did not end one.
    int lastOut() const { return lastOut_; }

  private:
    void enterRaw();

    bool blockingOk_ = false;
    bool terminal_ = false;
    bool characterMode_ = false;
    bool ended_ = false;
    int lastOut_ = -1;
};

// Input from a string, output collected in a string.
class StringConsole : public Console {
  public:
    explicit StringConsole(std::string input = {}) : input_(std::move(input)) {}
    void put(uint8_t c) override { output += char(c); }
    int get(bool) override { return at_ < input_.size() ? uint8_t(input_[at_++]) : kEnd; }
    std::string output;

  private:
    std::string input_;
    std::size_t at_ = 0;
};

}  // namespace orvex::run
