// One "Assemble" without any window: open the source, the listing and the
// object file (in that order), assemble, close them again.  Shared by the window and by batch mode
// without a display.
#pragma once

#include <functional>
#include <string>

#include "engine/engine.h"
#include "platform/textfile.h"

namespace orvex::gui {

struct FileNames {
    std::string src, lst, obj;
};

class Assembly {
  public:
    // Runs one assembly for `host`.  `allOpen` is called once every file is
    // open, right before the engine starts (the window empties its message
    // area there).  Returns the error count.  Any failure (IoError,
    // ZeroDivisor, ...) passes on to the caller after the files that were
    // opened have been closed; an output that would be the source, or the
    // listing and object being one file, is refused before anything is
    // created or emptied.
    int run(Host& host, const FileNames& names, bool lstOn, bool objOn,
            const std::function<void()>& allOpen);

  private:
    void openFiles(const FileNames& names, bool lstOn, bool objOn);
    // Closes what is open, source first.  When `report`, the first failure
    // to close is thrown after all three were closed.
    void closeFiles(bool lstOn, bool objOn, bool report);

    TextReader srcfile_;
    TextWriter lstfile_;
    TextWriter objfile_;
};

}  // namespace orvex::gui
