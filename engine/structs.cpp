// Record types of OS-9 sources: T STRUCT ... ENDSTRUCT.  Between the two
// the location counter counts from 0 and each label is a field, named T.f,
// whose value is its offset; ENDSTRUCT gives the type its size, sizeof{T}.
// A line "v T" reserves the size of T (as RMB does) and names each field
// of v: v.f is v's address plus the field's offset.
#include <cstring>
#include <string>

#include "engine/engine.h"

namespace orvex {

// T STRUCT: the fields that follow belong to T.
void Engine::structStart() {
    if (inStruct_) {
        reportAt(structAt_, kErrStructOpen);  // a STRUCT inside another: the outer one is left open
        loc = structLoc_;
    }
    inStruct_ = true;
    structAt_ = at_;
    structLoc_ = loc;
    loc = 0;
    pendingType_ = RecordType{};
    pendingType_.name = structName_;
    if (structName_.empty()) error(kErrNoLabel);
}

// ENDSTRUCT: the type is complete; its size is the name sizeof{T}.
void Engine::structEnd() {
    if (!inStruct_) {
        error(kErrEndstruct);
        return;
    }
    inStruct_ = false;
    pendingType_.size = loc;
    loc = structLoc_;
    if (pendingType_.name.empty()) return;
    defineName("SIZEOF{" + pendingType_.name + "}", pendingType_.size);
    std::string key = pendingType_.name;
    for (char& c : key) c = lowch(c);
    for (RecordType& t : types_)
        if (t.key == key) {
            t = pendingType_;
            t.key = key;
            return;
        }
    pendingType_.key = key;
    types_.push_back(std::move(pendingType_));
}

// A label inside STRUCT: it becomes the field T.f, recorded with its offset.
void Engine::structField() {
    std::string field = lblbuf;
    pendingType_.fields.push_back(RecordType::Field{field, loc});
    std::string name = pendingType_.name + "." + field;
    std::size_t n = name.size() < std::size_t(kNameMax) ? name.size() : std::size_t(kNameMax);
    std::memcpy(lblbuf, name.data(), n);
    lblbuf[n] = '\0';
}

// The record type named by the mnemonic field, or -1.
int Engine::recordType() const {
    for (std::size_t i = 0; i < types_.size(); ++i)
        if (types_[i].key == opcbuf) return int(i);
    return -1;
}

// "v T": the size of T reserved as RMB reserves it, and v.f named for each
// field f (inside a STRUCT, the fields of the field v).  Called once the
// label has its value.
void Engine::structInstance(int type) {
    const RecordType& t = types_[std::size_t(type)];
    val = t.size;
    if (!haslabel) return;
    const std::string base = symbols[curlabel].name;
    const uint16_t at = symbols[curlabel].val;
    if (inStruct_ && base.size() > pendingType_.name.size() + 1) {
        // A field of a record type inside another: its own fields become
        // fields of the outer type too.
        const std::string field = base.substr(pendingType_.name.size() + 1);
        for (const RecordType::Field& f : t.fields)
            pendingType_.fields.push_back(
                RecordType::Field{field + "." + f.name, uint16_t(loc + f.offset)});
    }
    for (const RecordType::Field& f : t.fields)
        defineName(base + "." + f.name, uint16_t(at + f.offset));
}

// Defines `name` as EQU would, on this line.
void Engine::defineName(const std::string& name, uint16_t value) {
    std::size_t n = name.size() < std::size_t(kNameMax) ? name.size() : std::size_t(kNameMax);
    std::memcpy(lblbuf, name.data(), n);
    lblbuf[n] = '\0';
    if (!srchlabel()) {
        if (pass != 1) return;
        symbols.namecpy(symidx, lblbuf);
        Symbol& s = symbols[symidx];
        s.attr = 0;
        s.created = lineno;
    }
    Symbol& s = symbols[symidx];
    if (s.created != lineno) {
        if (pass == 2) error(kErrRedefined);
        return;
    }
    s.val = value;
    s.fixed = false;  // a field's offset follows the sizes before it
    s.line = lineno;
    s.round = round_;
}

// sizeof{T} once SIZEOF is in lblbuf and `p` is at the "{": lblbuf names
// the size of the record type T, and pos is behind the "}".  Returns false,
// reading nothing, for another name.
bool Engine::sizeOfName(const char* p) {
    static constexpr char kWord[] = "SIZEOF";
    for (int i = 0; i < 7; ++i)
        if (upch(lblbuf[i]) != kWord[i]) return false;
    const char* close = std::strchr(p, '}');
    if (!close) return false;
    std::string name = "SIZEOF{";
    for (const char* q = p + 1; q < close; ++q) name += dialect.caseSensitive ? *q : upch(*q);
    name += '}';
    std::size_t n = name.size() < std::size_t(kNameMax) ? name.size() : std::size_t(kNameMax);
    std::memcpy(lblbuf, name.data(), n);
    lblbuf[n] = '\0';
    pos = int(close + 1 - linebuf);
    return true;
}

// The end of the source: a STRUCT still open lacks its ENDSTRUCT.
void Engine::structsEnded() {
    if (!inStruct_) return;
    reportAt(structAt_, kErrStructOpen);
    inStruct_ = false;
    loc = structLoc_;
}

}  // namespace orvex
