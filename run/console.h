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
};

// Standard input and output.  A regular file or /dev/null is read as it
// comes; a terminal or a pipe is polled without waiting unless asked to
// wait, so that a program polling its status register keeps running.
class StdConsole : public Console {
  public:
    StdConsole();
    void put(uint8_t c) override;
    int get(bool wait) override;
    void flush() override;

  private:
    bool blockingOk_ = false;
    bool ended_ = false;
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
