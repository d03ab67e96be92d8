// The values of orvex-run's command line: addresses and numbers ($hex,
// 0xhex, %binary, decimal, or a name of the program with +n or -n), and
// the lists of --set and --expect: A=3,X=$1234,MEM[$100]=$FF,MEMW[RESULT]=$0BB8,Z=1.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "run/bus.h"
#include "run/cpu6809.h"
#include "run/program.h"

namespace orvex::run {

// A value the command line gives wrongly: the message for a usage error.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A number or NAME[+-n], at most `max`.
uint32_t parseValue(const std::string& text, const Names& names, uint32_t max, const char* what);
// Without names: $hex, 0xhex, %binary or decimal.
std::optional<uint32_t> parseNumber(const std::string& text);

struct Assignment {
    enum Kind { kRegister, kByte, kWord, kFlag } kind;
    std::string name;      // the register or flag, upper case
    uint16_t address = 0;  // of MEM[...] and MEMW[...]
    uint16_t value = 0;
    std::string text;  // as written, for messages
};

// "A=3,B=4,MEM[$100]=$FF,Z=1": registers, memory and flags (E F H I N Z V
// C); CC also as its letters, "CC=-F-I-Z--".
std::vector<Assignment> parseAssignments(const std::string& list, const Names& names);
void apply(const Assignment& a, Cpu6809& cpu, Bus& bus);
// The value found where `a` expects one.
uint16_t actual(const Assignment& a, const Cpu6809& cpu, const Bus& bus);

}  // namespace orvex::run
