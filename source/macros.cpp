/*
 * Keeps macro definitions by name and does the text work of a call. A definition is reached by the
 * number that find or define returns; splitArguments makes the argument list, and substitute puts
 * it into one body line at a time. The last two keep no state, so the caller supplies the syntax,
 * unique number and length limit.
 */
#include "source/macros.h"

#include <cctype>

namespace orvex {

namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

int MacroTable::find(std::string_view name) const {
    auto it = index_.find(upper(name));
    return it == index_.end() ? -1 : it->second;
}

int MacroTable::define(Macro macro) {
    macro.name = upper(macro.name);
    auto it = index_.find(macro.name);
    if (it != index_.end()) {
        // A redefinition reuses the slot, so a number handed out earlier stays valid and now leads
        // to the new body.
        macros_[std::size_t(it->second)] = std::move(macro);
        return it->second;
    }
    int n = int(macros_.size());
    // The index copies the name before the move below can empty it.
    index_.emplace(macro.name, n);
    macros_.push_back(std::move(macro));
    return n;
}

std::vector<std::string> splitArguments(std::string_view operand, ArgumentSyntax syntax) {
    std::vector<std::string> args;
    std::size_t i = 0;
    if (i >= operand.size() || operand[i] == ' ' || operand[i] == '\t' || operand[i] == ';')
        return args;
    std::string cur;
    while (i < operand.size()) {
        char c = operand[i];
        // Quotes only at the start of an argument: <a,b>,c gives "a,b" and "c". Without a closing
        // > it is an ordinary character.
        if (c == '<' && cur.empty()) {
            std::size_t close = operand.find('>', i + 1);
            if (close != std::string_view::npos) {
                cur.append(operand.substr(i + 1, close - i - 1));
                i = close + 1;
                continue;
            }
        }
        if (c == '"' || (c == '\'' && syntax.singleQuotes)) {
            std::size_t close = operand.find(c, i + 1);
            if (close != std::string_view::npos) {
                for (; i <= close; ++i) {
                    // "\," inside the quotes is a comma too
                    if (syntax.escapedComma && operand[i] == '\\' && i + 1 < close &&
                        operand[i + 1] == ',')
                        ++i;
                    cur += operand[i];
                }
                continue;
            }
        }
        if (c == '\\' && syntax.escapedComma && i + 1 < operand.size() && operand[i + 1] == ',') {
            cur += ',';
            i += 2;
            continue;
        }
        if (c == ' ' || c == '\t' || c == ';') break;
        if (c == ',') {
            args.push_back(std::move(cur));
            cur.clear();
            // With this, "a, b" gives a and b; without it the blank ends the list and the second
            // argument is empty. The loop stops on the last blank because ++i below steps past it.
            if (syntax.blankAfterComma)
                while (i + 1 < operand.size() && (operand[i + 1] == ' ' || operand[i + 1] == '\t'))
                    ++i;
        } else {
            cur += c;
        }
        ++i;
    }
    // Added even when empty, so "a," has two arguments.
    args.push_back(std::move(cur));
    return args;
}

std::string substitute(std::string_view line, const std::vector<std::string>& args, uint32_t unique,
                       std::size_t limit) {
    std::string out;
    // A single pass: inserted argument text is not searched for parameters again.
    for (std::size_t i = 0; i < line.size() && out.size() < limit; ++i) {
        char c = line[i];
        if (c != '\\' || i + 1 >= line.size()) {
            out += c;
            continue;
        }
        char d = line[i + 1];
        if (d >= '1' && d <= '9') {
            std::size_t n = std::size_t(d - '1');
            if (n < args.size()) out += args[n];
            ++i;
        } else if (d == '0') {
            out += std::to_string(args.size());
            ++i;
        } else if (d == '@') {
            out += std::to_string(unique);
            ++i;
        } else {
            // Only the backslash is written, and the next character takes its own turn.
            out += c;
        }
    }
    // One long argument can carry the text past the limit within a single step, and Source copies
    // the result into a line buffer.
    if (out.size() > limit) out.resize(limit);
    return out;
}

}  // namespace orvex
