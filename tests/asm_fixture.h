// Helpers shared by the instruction-encoding tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"

namespace orvex::test {

// The report lines one source line should give, "Line N:error Syntax" for each message.
inline std::vector<std::string> reportsOn(int line, const std::vector<std::string>& messages) {
    std::vector<std::string> out;
    for (const std::string& m : messages)
        out.push_back("Line " + std::to_string(line) + ":error " + m);
    return out;
}

// The data bytes of all S1 records, in file order.  When one line of the source makes
// code, these are that line's bytes even if definitions follow it.
inline std::vector<uint8_t> objectBytes(const Result& r) {
    auto hex = [](const std::string& s, std::size_t at) {
        return static_cast<uint8_t>(std::stoi(s.substr(at, 2), nullptr, 16));
    };
    std::vector<uint8_t> out;
    std::size_t start = 0;
    while (start < r.object.size()) {
        std::size_t end = r.object.find("\r\n", start);
        if (end == std::string::npos) end = r.object.size();
        std::string rec = r.object.substr(start, end - start);
        start = end + 2;
        if (rec.rfind("S1", 0) != 0 || rec.size() < 10) continue;
        std::size_t count = hex(rec, 2);
        for (std::size_t i = 0; i + 3 < count; ++i) out.push_back(hex(rec, 8 + 2 * i));
    }
    return out;
}

// Load address of the first S1 record, or -1 when there is none.
inline int firstObjectAddress(const Result& r) {
    if (r.object.rfind("S1", 0) != 0 || r.object.size() < 8) return -1;
    return std::stoi(r.object.substr(4, 4), nullptr, 16);
}

}  // namespace orvex::test
