/*
 * Keeps two maps in step: add stores each name under its folded key and under its value, and the
 * lookups read one map or the other.
 */
#include <cctype>

#include "run/program.h"

namespace orvex::run {

std::string Names::key(const std::string& name) const {
    // Keys are folded when stored, so caseSensitive must be set before the first add.
    if (caseSensitive) return name;
    std::string k;
    for (char c : name) k += char(std::toupper(static_cast<unsigned char>(c)));
    return k;
}

void Names::add(const std::string& name, uint16_t value) {
    byName_[key(name)] = value;
    // Unlike the assignment above, emplace keeps an existing entry: a second name for $0100 is
    // found by name, but $0100 still shows the first.
    byValue_.emplace(value, name);
}

std::optional<uint16_t> Names::find(const std::string& name) const {
    auto it = byName_.find(key(name));
    if (it == byName_.end()) return std::nullopt;
    return it->second;
}

std::string Names::nameOf(uint16_t value) const {
    auto it = byValue_.find(value);
    return it == byValue_.end() ? std::string() : it->second;
}

std::string Names::nameNear(uint16_t value, unsigned reach) const {
    // upper_bound gives the first entry above the value, so the one before it is the nearest at or
    // below.
    auto it = byValue_.upper_bound(value);
    if (it == byValue_.begin()) return "";
    --it;
    const unsigned offset = unsigned(value - it->first);
    if (offset > reach) return "";
    return offset == 0 ? it->second : it->second + "+" + std::to_string(offset);
}

}  // namespace orvex::run
