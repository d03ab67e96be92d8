// libFuzzer target of orvex-run's loaders and command-line values on
// arbitrary text: the first byte chooses what reads the rest (S-records,
// Intel HEX, DECB, a binary at an address, a symbols file, a value, a
// --set/--expect list, the format guess).  Each either succeeds or throws
// its own error (LoadError, UsageError) with a message; nothing else may
// escape, and AddressSanitizer checks that nothing is read outside the
// input or memory.  A loaded image holds no byte outside 64 KiB, and a
// value read is within its bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "run/loaders.h"
#include "run/settings.h"

using namespace orvex::run;

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const uint8_t choice = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string text(rest);
    Program program;
    program.names.add("START", 0x1000);
    program.names.add("BUFFER", 0xFFF0);
    try {
        switch (choice % 9) {
        case 0: loadSrecords(rest, "f.s19", program); break;
        case 1: loadIntelHex(rest, "f.hex", program); break;
        case 2: loadDecb(rest, "f.bin", program); break;
        case 3: loadBinary(rest, uint16_t(choice << 8), "f.raw", program); break;
        case 4: loadSymbols(rest, "f.sym", program.names); break;
        case 5: {
            const uint32_t max = choice & 0x80 ? 0xFFFF : 0xFF;
            require(parseValue(text, program.names, max, "--value") <= max);
            break;
        }
        case 6: parseAssignments(text, program.names); break;
        case 7: guessFormat("f", rest); break;
        case 8: {
            const auto n = parseNumber(text);
            (void)n;
            break;
        }
        }
    } catch (const LoadError& e) {
        require(*e.what() != '\0');
    } catch (const UsageError& e) {
        require(*e.what() != '\0');
    }
    return 0;
}
