// Telling whether two names reach the same file, also through another path
// or a link, so that an output never replaces the source.
#pragma once

#include <string>

namespace orvex {

bool sameFile(const std::string& a, const std::string& b);

// Throws IoError naming the output when the listing or object file (when
// their switches are on) is the source, or when the two are one file.
// Called before any output is created or emptied.
void checkDistinctFiles(const std::string& src, const std::string& lst, bool lstOn,
                        const std::string& obj, bool objOn);

// Name rule of the outputs: the extension is the part from the last "."
// after the last "/"; changing it removes that part and appends `ext`.
std::string changeExt(const std::string& name, const std::string& ext);
bool hasExt(const std::string& name);

}  // namespace orvex
