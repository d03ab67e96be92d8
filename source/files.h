// Where the files that a source includes come from: the disk, looked up
// beside the including file and then in each search folder in order, or a
// set of files held in memory (tests, fuzzing).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/textfile.h"

namespace orvex {

// The folder part of a path, with its slash ("" for a bare name): where a
// file included from `path` is looked for first.
std::string folderOf(const std::string& path);

// Where `name`, included from the file `from`, is looked for, in order: as
// it stands when it starts with "/", else beside `from` and then in each
// search folder.
std::vector<std::string> includePlaces(const std::string& name, const std::string& from,
                                       const std::vector<std::string>& searchDirs);

// The name of `path` with links and "." and ".." resolved, the same however
// the file was reached; `path` itself when that cannot be told.
std::string canonicalName(const std::string& path);

class FileSource {
  public:
    virtual ~FileSource() = default;
    // The path under which `name`, included from the file `from`, is found;
    // empty when it is nowhere.
    virtual std::string find(const std::string& name, const std::string& from) = 0;
    // Opens the path that find gave; a failure is an IoError.
    virtual void open(const std::string& path, TextReader& reader) = 0;
    // A name for `path` that is the same however the file was reached, to
    // tell that a file includes itself.
    virtual std::string identity(const std::string& path) = 0;
};

class DiskFiles : public FileSource {
  public:
    std::vector<std::string> searchDirs;  // -I, in order
    std::string find(const std::string& name, const std::string& from) override;
    void open(const std::string& path, TextReader& reader) override;
    std::string identity(const std::string& path) override;
};

class MemoryFiles : public FileSource {
  public:
    std::map<std::string, std::string> files;  // name -> text
    std::string find(const std::string& name, const std::string& from) override;
    void open(const std::string& path, TextReader& reader) override;
    std::string identity(const std::string& path) override { return path; }
};

}  // namespace orvex
