/*
 * Guards against outputs that collide with the source or each other, and derives output names by
 * extension. sameFile() compares file identity where both files can be examined and resolved paths
 * otherwise; checkDistinctFiles() turns a match into an IoError.
 */
#include "samefile.h"

#include <filesystem>
#include <sys/stat.h>

#include "textfile.h"

namespace orvex {

namespace fs = std::filesystem;

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    // stat() follows symbolic links, and hard links share an inode, so both kinds match here.
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // A file that does not exist yet is the same as another only by its path.
    std::error_code ec1, ec2;
    // weakly_canonical() resolves the part of the path that exists and tidies the rest, so a
    // missing file can still be compared.
    fs::path pa = fs::weakly_canonical(fs::absolute(a, ec1), ec1);
    fs::path pb = fs::weakly_canonical(fs::absolute(b, ec2), ec2);
    if (ec1 || ec2) return a == b;
    return pa == pb;
}

void checkDistinctFiles(const std::string& src, const std::string& lst, bool lstOn,
                        const std::string& obj, bool objOn) {
    if (lstOn && sameFile(src, lst)) throw IoError(lst, "the listing would replace the source file");
    if (objOn && sameFile(src, obj)) throw IoError(obj, "the object file would replace the source file");
    if (lstOn && objOn && sameFile(lst, obj))
        throw IoError(obj, "the listing and the object file are the same file");
}

namespace {

// A dot before the last "/" belongs to a directory: "dir.d/prog" has no extension.
std::size_t extStart(const std::string& name) {
    std::size_t dot = name.rfind('.');
    std::size_t sep = name.rfind('/');
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return std::string::npos;
    return dot;
}

}  // namespace

bool hasExt(const std::string& name) { return extStart(name) != std::string::npos; }

std::string changeExt(const std::string& name, const std::string& ext) {
    std::size_t dot = extStart(name);
    // `ext` must bring its own dot: "a.b.asm" with ".lst" gives "a.b.lst".
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ext;
}

}  // namespace orvex
