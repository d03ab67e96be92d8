#include "source/source.h"

#include <cstring>

namespace orvex {

void Source::start(TextReader* main, const std::string& mainName, FileSource* files,
                   const std::vector<std::string>& joined) {
    frames_.clear();
    names_.assign(1, mainName);
    files_ = files;
    joined_ = joined;
    nextJoined_ = 0;
    conditions.clear();
    macros.clear();
    expansions_ = includes_ = 0;
    uniques_ = 0;
    expandedLines_ = 0;
    origin_ = Origin{};
    Frame f;
    f.in = main;
    f.identity = files && !mainName.empty() ? files->identity(mainName) : mainName;
    frames_.push_back(std::move(f));
}

void Source::skip(uint32_t count, uint64_t end) {
    Frame& f = frames_.back();
    if (f.in) {
        f.in->seek(end);
        f.line += count;
        origin_.line = f.line;
        return;
    }
    f.next += count;
    expandedLines_ += count;
    origin_.bodyLine += count;
}

// The end of a file, or a line of an expansion.
Source::Next Source::nextOther(char* buf) {
    Frame& f = frames_.back();
    if (f.in) {
        if (frames_.size() == 1) {
            if (nextJoined_ == joined_.size()) return kDone;
            // A joined source has ended: like an included file, what it left
            // open is reported, and the next source takes its place.
            endedDepth_ = f.conditionDepth;
            endedFile_ = f.file;
            openJoined(joined_[nextJoined_++]);
            return kEnded;
        }
        endedDepth_ = f.conditionDepth;
        endedFile_ = f.file;
        frames_.pop_back();
        --includes_;
        return kEnded;
    }
    const Macro& m = macros[f.macro];
    if (f.next >= m.body.size()) {
        endedDepth_ = f.conditionDepth;
        endedFile_ = -1;
        frames_.pop_back();
        --expansions_;
        return kEnded;
    }
    std::string text = substitute(m.body[f.next], f.args, f.unique, TextReader::kMaxLine);
    std::memcpy(buf, text.data(), text.size());
    buf[text.size()] = '\0';
    ++expandedLines_;
    origin_ = f.call;
    origin_.macro = f.macro;
    origin_.bodyFile = m.file;
    origin_.bodyLine = m.line + 1 + uint32_t(f.next);
    ++f.next;
    return kLine;
}

// The next joined source, under the name it was given (not looked up); an
// unreadable one ends the run as an unreadable main source does.
void Source::openJoined(const std::string& name) {
    Frame f;
    f.reader = std::make_unique<TextReader>();
    if (!files_) throw IoError(name, "No such file or directory");
    files_->open(name, *f.reader);
    f.in = f.reader.get();
    f.file = fileIndex(name);
    f.identity = files_->identity(name);
    frames_.back() = std::move(f);
}

int Source::fileIndex(const std::string& name) {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return int(i);
    names_.push_back(name);
    return int(names_.size() - 1);
}

Source::Include Source::include(const std::string& name, std::string& detail) {
    if (includes_ >= kMaxIncludeDepth) return kTooDeep;
    if (!files_) return kNotFound;
    // Looked up beside the file that holds the INCLUDE line (for a line of
    // an expansion: the file that called the macro).
    std::string path = files_->find(name, names_[std::size_t(origin_.file)]);
    if (path.empty()) return kNotFound;
    std::string identity = files_->identity(path);
    for (const Frame& f : frames_)
        if (f.in && f.identity == identity) return kCycle;
    Frame f;
    f.reader = std::make_unique<TextReader>();
    try {
        files_->open(path, *f.reader);
    } catch (const IoError& e) {
        detail = e.reason();
        return kUnreadable;
    }
    f.in = f.reader.get();
    f.file = fileIndex(path);
    f.identity = identity;
    f.conditionDepth = conditions.depth();
    frames_.push_back(std::move(f));
    ++includes_;
    return kIncluded;
}

Source::Expand Source::expand(int index, std::vector<std::string> args) {
    if (expansions_ >= kMaxExpansionDepth) return kNestedTooDeep;
    if (expandedLines_ >= maxExpandedLines) return kTooManyLines;
    Frame f;
    f.macro = index;
    f.args = std::move(args);
    f.unique = ++uniques_;
    f.call = origin_;
    if (f.call.macro >= 0) {
        // A call inside an expansion: the outer call's line stays the one shown.
        f.call.macro = -1;
    }
    f.conditionDepth = conditions.depth();
    frames_.push_back(std::move(f));
    ++expansions_;
    return kExpanded;
}

}  // namespace orvex
