// What orvex-run loads: the bytes of a program in a memory image, its
// start address when the file carries one, and the names it defines.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "output/memoryimage.h"

namespace orvex::run {

// A file that cannot be read or does not fit: the whole message, with the
// file's name.  orvex-run stops with exit status 2.
class LoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Names and their values, looked up by name (case-free unless the source
// was case-sensitive) and by value (the first name given for it).
class Names {
  public:
    bool caseSensitive = false;
    void add(const std::string& name, uint16_t value);
    std::optional<uint16_t> find(const std::string& name) const;
    std::string nameOf(uint16_t value) const;
    // The name of the value, else the nearest name below it within
    // `reach` as NAME+n ("BUFFER+1"), else an empty string.
    std::string nameNear(uint16_t value, unsigned reach) const;
    bool empty() const { return byName_.empty(); }

  private:
    std::string key(const std::string& name) const;
    std::map<std::string, uint16_t> byName_;
    std::map<uint16_t, std::string> byValue_;
};

struct Program {
    MemoryImage image;
    std::optional<uint16_t> start;
    Names names;
};

}  // namespace orvex::run
