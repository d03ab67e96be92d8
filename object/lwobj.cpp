/*
 * Translates between an Object in memory and the bytes of an object file. writeObjectFile appends
 * fields to a string; readObjectFile pulls the same fields in the same order through one Reader,
 * whose position and current section name are shared by readNames and readRelocation. Most lists
 * have no count and end at a NUL, so the readers peek for it before each element and then consume
 * it. A change to the order or width of a field has to be made on both sides.
 */
#include "object/lwobj.h"

#include <cstdio>

namespace orvex {

namespace {

// Each term in the file starts with one of these bytes. 0 cannot be among them, since it ends the
// expression.
enum : uint8_t {
    kTermInteger = 0x01,
    kTermImport = 0x02,
    kTermLocal = 0x03,
    kTermOperator = 0x04,
    kTermSectionBase = 0x05,
    kTermFlags = 0xFF,
};
enum : uint8_t { kFlagByte = 0x01, kFlagZeroWidth = 0x02 };

// Writes the high byte first, as Reader::word expects: 0x12F0 becomes 12 F0.
void put16(std::string& out, uint16_t v) {
    out += char(v >> 8);
    out += char(v & 0xFF);
}

void putName(std::string& out, const std::string& name) {
    out += name;
    out += '\0';
}

std::string hex2(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
    return buf;
}

std::string hex4(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", v & 0xFFFF);
    return buf;
}

// Reads the file front to back; every read past its end is an error.
class Reader {
  public:
    Reader(std::string_view bytes, const std::string& file) : bytes_(bytes), file_(file) {}

    bool atEnd() const { return at_ >= bytes_.size(); }
    // Looks at the next byte without consuming it. At the end of the input this throws, so a list
    // that lacks its closing NUL is reported as truncated instead of looping on.
    uint8_t peek() {
        need(1);
        return uint8_t(bytes_[at_]);
    }
    uint8_t byte() {
        need(1);
        return uint8_t(bytes_[at_++]);
    }
    uint16_t word() {
        need(2);
        // The casts to uint8_t matter where char is signed: without them a low byte of F0 would
        // extend its sign over the high byte when the two are combined.
        const uint16_t v = uint16_t(uint8_t(bytes_[at_]) << 8 | uint8_t(bytes_[at_ + 1]));
        at_ += 2;
        return v;
    }
    // Returns the name without its NUL and moves past that NUL. The search starts at the current
    // position, so a NUL found at once gives an empty name.
    std::string name() {
        const std::size_t end = bytes_.find('\0', at_);
        if (end == std::string_view::npos) fail("truncated (a name runs to the end of the file)");
        std::string s(bytes_.substr(at_, end - at_));
        at_ = end + 1;
        return s;
    }
    // The result is a view into the input, valid only as long as the caller's bytes are;
    // readObjectFile copies it into the section.
    std::string_view take(std::size_t n) {
        need(n);
        std::string_view s = bytes_.substr(at_, n);
        at_ += n;
        return s;
    }
    // Moves on without a bounds check. readObjectFile calls it only after the magic has matched,
    // which proves that those bytes exist.
    void skip(std::size_t n) { at_ += n; }
    void setSection(const std::string& name) { section_ = name; }
    // Adds the file and, while one is being read, the section to the message. As it never returns,
    // callers need no path for continuing after an error.
    [[noreturn]] void fail(const std::string& what) const {
        throw ObjectError(file_ + (section_.empty() ? "" : " (section " + section_ + ")") + ": " +
                          what);
    }

  private:
    void need(std::size_t n) const {
        // The first test guards the subtraction, which would wrap to a huge value if the position
        // were past the end. Comparing with what remains also avoids an overflow in at_ + n.
        if (at_ > bytes_.size() || bytes_.size() - at_ < n) fail("truncated object file");
    }
    std::string_view bytes_;
    // A reference, not a copy: the string given to the constructor must outlive the Reader.
    const std::string& file_;
    std::size_t at_ = 0;
    std::string section_;
};

// Reads name and 16-bit value pairs up to the closing NUL. An empty list is that NUL alone, and no
// entry can have an empty name, because its first byte would end the list.
std::vector<NamedValue> readNames(Reader& in) {
    std::vector<NamedValue> names;
    while (in.peek() != 0) {
        NamedValue n;
        n.name = in.name();
        n.value = in.word();
        names.push_back(std::move(n));
    }
    in.byte();
    return names;
}

// Reads one relocation: terms up to a NUL, then the offset. The caller has seen that the first
// byte is not 0. For example, FF 01 02 66 6F 6F 00 00 00 12 is an 8-bit field at offset 0x0012
// filled with the import "foo"; the first 00 ends the name and the second ends the expression.
Relocation readRelocation(Reader& in) {
    Relocation r;
    while (in.peek() != 0) {
        const uint8_t kind = in.byte();
        switch (kind) {
        // Flags travel among the terms but add nothing to the expression; they set fields of the
        // relocation itself.
        case kTermFlags: {
            const uint8_t flags = in.byte();
            if (flags & ~(kFlagByte | kFlagZeroWidth))
                in.fail("unknown relocation flag " + hex2(flags));
            r.byte = flags & kFlagByte;
            r.zeroWidth = flags & kFlagZeroWidth;
            break;
        }
        case kTermInteger: r.expression.push_back({Term::Kind::kInteger, in.word(), {}}); break;
        case kTermImport: r.expression.push_back({Term::Kind::kImport, 0, in.name()}); break;
        case kTermLocal: r.expression.push_back({Term::Kind::kLocal, 0, in.name()}); break;
        case kTermOperator: {
            const uint8_t op = in.byte();
            // Operator codes run from 1 to kRelocOpLast without gaps, so a range test is enough.
            // An operator added to RelocOp has to move kRelocOpLast too.
            if (op == 0 || op > kRelocOpLast) in.fail("unknown relocation operator " + hex2(op));
            r.expression.push_back({Term::Kind::kOperator, op, {}});
            break;
        }
        case kTermSectionBase: r.expression.push_back({Term::Kind::kSectionBase, 0, {}}); break;
        default: in.fail("unknown relocation term " + hex2(kind));
        }
    }
    in.byte();
    r.offset = in.word();
    // Nothing to evaluate (and, without flags, nothing that could be
    // written back: it would read as the end of the list).
    if (r.expression.empty()) in.fail("a relocation without terms at offset " + hex4(r.offset));
    return r;
}

}  // namespace

// substr clamps to the input's length, so a shorter input compares unequal instead of throwing.
bool isObjectFile(std::string_view bytes) { return bytes.substr(0, 8) == kObjectMagic; }

std::string writeObjectFile(const Object& object) {
    std::string out(kObjectMagic);
    for (const Section& s : object.sections) {
        putName(out, s.name);
        if (s.flags & Section::kBss) out += char(0x01);
        if (s.flags & Section::kConstant) out += char(0x02);
        out += '\0';
        // Locals come first, then exports, each list with its own NUL even when empty. Nothing in
        // the file labels them, so the order alone tells them apart.
        for (const auto* list : {&s.locals, &s.exports}) {
            for (const NamedValue& n : *list) {
                putName(out, n.name);
                put16(out, n.value);
            }
            out += '\0';
        }
        for (const Relocation& r : s.relocations) {
            const uint8_t flags = (r.byte ? kFlagByte : 0) | (r.zeroWidth ? kFlagZeroWidth : 0);
            // The flag pair is left out for a plain 16-bit field, which is what a Relocation holds
            // by default when read back.
            if (flags) {
                out += char(kTermFlags);
                out += char(flags);
            }
            for (const Term& t : r.expression) {
                switch (t.kind) {
                case Term::Kind::kInteger:
                    out += char(kTermInteger);
                    put16(out, t.value);
                    break;
                case Term::Kind::kImport:
                    out += char(kTermImport);
                    putName(out, t.name);
                    break;
                case Term::Kind::kLocal:
                    out += char(kTermLocal);
                    putName(out, t.name);
                    break;
                case Term::Kind::kOperator:
                    out += char(kTermOperator);
                    out += char(t.value);
                    break;
                case Term::Kind::kSectionBase: out += char(kTermSectionBase); break;
                }
            }
            out += '\0';
            put16(out, r.offset);
        }
        out += '\0';
        // For a bss section the word is the space to reserve and no bytes follow. For others the
        // reader takes as many bytes as the word says, so a constant section has to write 0.
        if (s.flags & Section::kBss) {
            put16(out, s.size);
        } else if (s.flags & Section::kConstant) {
            put16(out, 0);
        } else {
            put16(out, uint16_t(s.bytes.size()));
            out.append(reinterpret_cast<const char*>(s.bytes.data()), s.bytes.size());
        }
    }
    out += '\0';
    return out;
}

Object readObjectFile(std::string_view bytes, const std::string& file) {
    Reader in(bytes, file);
    if (!isObjectFile(bytes)) in.fail("not an object file");
    in.skip(kObjectMagic.size());
    Object object;
    // A NUL where a section's name would begin ends the file: without it
    // a file cut between two sections would pass for a whole one.
    while (in.peek() != 0) {
        Section s;
        s.name = in.name();
        // Set as soon as the name is known so that errors in the section's fields mention it, and
        // cleared at the end of the loop so that an error between sections is not blamed on the
        // previous one.
        in.setSection(s.name);
        while (in.peek() != 0) {
            const uint8_t flag = in.byte();
            if (flag == 0x01)
                s.flags |= Section::kBss;
            else if (flag == 0x02)
                s.flags |= Section::kConstant;
            else
                in.fail("unknown section flag " + hex2(flag));
        }
        in.byte();
        s.locals = readNames(in);
        s.exports = readNames(in);
        while (in.peek() != 0) s.relocations.push_back(readRelocation(in));
        in.byte();
        const uint16_t size = in.word();
        if (s.flags & Section::kBss) {
            s.size = size;
        } else {
            const std::string_view code = in.take(size);
            s.bytes.assign(code.begin(), code.end());
            s.size = size;
        }
        in.setSection({});
        object.sections.push_back(std::move(s));
    }
    return object;
}

}  // namespace orvex
