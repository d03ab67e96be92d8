/*
 * Derives the source, listing and object names from each parameter, hands them to a target and has
 * it assemble, one file after another. A file with errors is announced and the loop goes on, while
 * an exception ends it. The same loop serves any BatchTarget; the one defined here runs the
 * assembly directly and prints to standard error.
 */
#include "frontend/batch.h"

#include <cstdio>

#include <sys/stat.h>

#include "frontend/assembly.h"
#include "platform/samefile.h"

namespace orvex::gui {

std::string batchSourceName(const std::string& param) {
    if (hasExt(param)) return param;
    // Names are case-sensitive here, and sources are usually in lower case.
    const std::string upper = param + ".ASM", lower = param + ".asm";
    struct stat st;
    // The lower-case name is chosen only when NAME.ASM cannot be found and NAME.asm can. If both
    // exist, or neither does, the answer is NAME.ASM, so a missing source is looked for under that
    // name.
    if (stat(upper.c_str(), &st) != 0 && stat(lower.c_str(), &st) == 0) return lower;
    return upper;
}

std::string batchCaption(const std::string& param) {
    std::size_t sep = param.rfind('/');
    // "src/prog" gives "prog"; a name without a slash is its own caption.
    return sep == std::string::npos ? param : param.substr(sep + 1);
}

std::string totalText(int errcnt) { return "Total errors=" + std::to_string(errcnt); }

BatchResult runBatch(const std::vector<std::string>& params, BatchTarget& target) {
    BatchResult result;
    for (const std::string& param : params) {
        const std::string src = batchSourceName(param);
        target.setNames(src, changeExt(src, ".lst"), changeExt(src, ".s19"));
        int errcnt = 0;
        try {
            errcnt = target.assemble();
        } catch (...) {
            // The exception_ptr keeps the exception alive after this handler ends, so the caller
            // can still rethrow it.
            result.failure = std::current_exception();
            result.status = kBatchFailed;
            return result;
        }
        // A later clean file does not reset the status: totals of 0, 3 and 0 end with 1, and a
        // failure after them would make it 2.
        if (errcnt != 0) {
            result.status = kBatchErrors;
            target.showTotal(batchCaption(param), totalText(errcnt));
        }
    }
    return result;
}

namespace {

// The engine's host without a window: no message area, both outputs on.
class ConsoleHost : public Host {
  public:
    void appendLine(std::string_view) override {}
    bool listingOn() override { return true; }
    bool objectOn() override { return true; }
};

class ConsoleTarget : public BatchTarget {
  public:
    void setNames(const std::string& src, const std::string& lst, const std::string& obj) override {
        names_ = {src, lst, obj};
    }
    // The null callback becomes an empty std::function, which run() tests before calling.
    int assemble() override { return assembly_.run(host_, names_, true, true, nullptr); }
    void showTotal(const std::string& caption, const std::string& text) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }

  private:
    ConsoleHost host_;
    Assembly assembly_;
    FileNames names_;
};

}  // namespace

int runHeadlessBatch(const std::vector<std::string>& params) {
    ConsoleTarget target;
    BatchResult result = runBatch(params, target);
    if (result.failure) {
        try {
            // Rethrowing is how the stored exception's type is recovered; one not derived from
            // std::exception has no text to print.
            std::rethrow_exception(result.failure);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orvex: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "orvex: unknown failure\n");
        }
    }
    return result.status;
}

}  // namespace orvex::gui
