// The files of a run as the editor has them: a file open in the editor is
// read from its buffer (saved or not), any other from the disk.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "source/files.h"

namespace orvex::lsp {

// The editor's buffers by normal path; each text is shared with the run
// that reads it, so that a newer edit never changes a run under way.
using Buffers = std::map<std::string, std::shared_ptr<const std::string>>;

class EditorFiles : public FileSource {
  public:
    EditorFiles(const Buffers& buffers, std::vector<std::string> searchDirs)
        : buffers_(buffers), searchDirs_(std::move(searchDirs)) {}
    std::string find(const std::string& name, const std::string& from) override;
    void open(const std::string& path, TextReader& reader) override;
    std::string identity(const std::string& path) override;

    // The text of `path`: its buffer, or the disk's; false when unreadable.
    bool text(const std::string& path, std::string& out) const;

  private:
    bool exists(const std::string& path) const;

    const Buffers& buffers_;
    std::vector<std::string> searchDirs_;
};

}  // namespace orvex::lsp
