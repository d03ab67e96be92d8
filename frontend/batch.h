// Command-line batch mode, apart from any window: the loop over
// the parameters, the name rules, and the run without a display.
#pragma once

#include <exception>
#include <string>
#include <vector>

namespace orvex::gui {

// What the loop needs of its surroundings: the window, or the console when
// there is no display.
class BatchTarget {
  public:
    virtual ~BatchTarget() = default;
    // Show the names (the window puts them into its boxes, filesel := 1).
    virtual void setNames(const std::string& src, const std::string& lst,
                          const std::string& obj) = 0;
    // The "Assemble" handler; returns the error count, throws on a failure.
    virtual int assemble() = 0;
    // "Total errors=N" for a file with errors, captioned `caption`.
    virtual void showTotal(const std::string& caption, const std::string& text) = 0;
};

enum BatchStatus { kBatchClean = 0, kBatchErrors = 1, kBatchFailed = 2 };

struct BatchResult {
    int status = kBatchClean;    // exit status: 0 clean, 1 errors, 2 a file failed
    std::exception_ptr failure;  // what ended the loop early, if anything
    bool finished() const { return failure == nullptr; }
};

// The source name of a parameter: ".ASM" appended when it has no extension,
// or ".asm" when only NAME.asm exists.
std::string batchSourceName(const std::string& param);
// The caption of a parameter's box: its file name without the folder.
std::string batchCaption(const std::string& param);
// "Total errors=%d".
std::string totalText(int errcnt);

// Runs the batch loop.  Stops at the first failure and returns
// it in the result instead of showing it.
BatchResult runBatch(const std::vector<std::string>& params, BatchTarget& target);

// Batch mode without a display: totals and failures go to standard error.
// Returns the exit status.
int runHeadlessBatch(const std::vector<std::string>& params);

}  // namespace orvex::gui
