// Macros: a name, the lines between MACRO and ENDM, and the expansion of a
// call: \1 ... \9 the arguments, \0 their number, \@ a number of its own
// for each expansion (for labels inside the macro).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvex {

struct Macro {
    std::string name;  // upper case
    std::vector<std::string> body;
    int file = 0;  // where MACRO stands
    uint32_t line = 0;
};

class MacroTable {
  public:
    void clear() {
        macros_.clear();
        index_.clear();
    }
    // The macro called `name` (any case), or -1.
    int find(std::string_view name) const;
    // Adds a macro (a later definition of the same name replaces it); its number.
    int define(Macro macro);
    const Macro& operator[](int n) const { return macros_[std::size_t(n)]; }
    bool empty() const { return macros_.empty(); }

  private:
    std::vector<Macro> macros_;
    std::unordered_map<std::string, int> index_;
};

// What a call's arguments may hold beyond the plain form.
struct ArgumentSyntax {
    bool singleQuotes = false;     // '...' quotes like "...", kept as written
    bool escapedComma = false;     // \, is a comma inside an argument
    bool blankAfterComma = false;  // blanks directly after a separating comma are skipped
};

// The arguments of a call, split at commas; an argument in <...> or "..."
// may hold commas and blanks (the quotes of <...> are dropped, those of
// "..." kept, since a string argument is usually meant for FCC or FCB).
// The list ends at the end of the line or at a blank outside quotes.
std::vector<std::string> splitArguments(std::string_view operand, ArgumentSyntax syntax = {});

// One body line with its parameters replaced, cut to `limit` characters.
std::string substitute(std::string_view line, const std::vector<std::string>& args, uint32_t unique,
                       std::size_t limit);

}  // namespace orvex
