// The source of lines in front of the engine: a stack of open files (the
// main source and the files it includes) and macro expansions.  The
// two-pass driver asks it for the next line and where that line came from;
// it knows nothing else of files and macros.  The open conditional blocks
// and the macros defined so far live here too, since they shape which lines
// come next.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/textfile.h"
#include "source/conditions.h"
#include "source/files.h"
#include "source/macros.h"
#include "source/origin.h"

namespace orvex {

class Source {
  public:
    static constexpr int kMaxIncludeDepth = 32;
    static constexpr int kMaxExpansionDepth = 64;
    // Lines that expansions may give in one pass: a macro that calls itself
    // twice nests only 64 deep but would expand to 2^64 lines.
    static constexpr uint32_t kMaxExpandedLines = 100000;
    // The limit in force (a harness that runs many inputs may lower it).
    uint32_t maxExpandedLines = kMaxExpandedLines;

    Conditions conditions;
    MacroTable macros;

    // Starts a pass on the main source, open and at its first line.  The
    // sources named in `joined` follow it as one program, each opened
    // through `files` when the one before has ended.
    void start(TextReader* main, const std::string& mainName, FileSource* files,
               const std::vector<std::string>& joined = {});

    enum Next { kLine, kEnded, kDone };
    // The next line into `buf` (kLine); kEnded when an included file, a
    // joined source or an expansion has just ended (no line: the caller
    // checks what it left open); kDone after the last source's last line.
    Next next(char* buf) {
        Frame& f = frames_.back();
        if (!f.in || f.in->eof()) return nextOther(buf);
        f.in->readLine(buf);
        ++f.line;
        origin_.file = f.file;
        origin_.line = f.line;
        origin_.macro = -1;
        return kLine;
    }
    // Where the last line came from.
    const Origin& origin() const { return origin_; }
    // Where the line after the last one begins in its file (0 in an expansion).
    uint64_t offset() const {
        const Frame& f = frames_.back();
        return f.in ? f.in->tell() : 0;
    }
    // Passes over the next `count` lines of the current file or expansion,
    // which an earlier pass read: in a file they end at `end` (an offset()).
    void skip(uint32_t count, uint64_t end);
    // When next gave kEnded: how deep the conditional blocks were when the
    // ended file or expansion began.
    std::size_t endedConditionDepth() const { return endedDepth_; }
    // When next gave kEnded: the file that ended, or -1 for an expansion.
    int endedFile() const { return endedFile_; }

    enum Include { kIncluded, kNotFound, kCycle, kTooDeep, kUnreadable };
    // Pushes the file `name`, looked up from the current file.  On a
    // failure, `detail` says why (the system's message of an unreadable file).
    Include include(const std::string& name, std::string& detail);
    enum Expand { kExpanded, kNestedTooDeep, kTooManyLines };
    // Pushes an expansion of macro `index`, unless expansions nest too deep
    // or have given too many lines in this pass.
    Expand expand(int index, std::vector<std::string> args);

    // Every file read in this pass, the main source first (Origin::file indexes it).
    const std::vector<std::string>& files() const { return names_; }
    // True while the current line comes from a file other than the main source.
    bool included() const { return origin_.file != 0; }
    int expansionDepth() const { return expansions_; }
    // The conditional blocks below this depth were opened outside the
    // current file or expansion: its ELSE and ENDIF cannot reach them.
    std::size_t conditionFloor() const { return frames_.back().conditionDepth; }

  private:
    struct Frame {
        std::unique_ptr<TextReader>
            reader;                // an included file; null for the main source and expansions
        TextReader* in = nullptr;  // the file read by this frame, or null for an expansion
        int file = 0;
        uint32_t line = 0;
        std::string identity;
        // expansion
        int macro = -1;
        std::vector<std::string> args;
        uint32_t unique = 0;
        std::size_t next = 0;
        Origin call;
        std::size_t conditionDepth = 0;
    };
    int fileIndex(const std::string& name);
    Next nextOther(char* buf);
    void openJoined(const std::string& name);

    std::vector<Frame> frames_;
    std::vector<std::string> names_;
    std::vector<std::string> joined_;  // the sources after the main one
    std::size_t nextJoined_ = 0;
    FileSource* files_ = nullptr;
    Origin origin_;
    std::size_t endedDepth_ = 0;
    int endedFile_ = -1;
    int expansions_ = 0;
    int includes_ = 0;
    uint32_t uniques_ = 0;
    uint32_t expandedLines_ = 0;
};

}  // namespace orvex
