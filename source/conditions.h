// Conditional assembly: the stack of open IF blocks.  Each block remembers
// whether its lines are taken, whether ELSE has been seen, and where it was
// opened (for the report when a file ends with it still open).  Blocks
// nest to any depth: the stack is plain data, never recursion.
#pragma once

#include <cstdint>
#include <vector>

#include "source/origin.h"

namespace orvex {

class Conditions {
  public:
    void clear() {
        blocks_.clear();
        skipping_ = 0;
    }
    // Lines are assembled when no open block is false.
    bool active() const { return skipping_ == 0; }
    // Opens a block; inside a false block its value does not count.
    void open(bool value, const Origin& where) {
        bool taken = active() && value;
        blocks_.push_back(Block{where, taken, !active(), false});
        if (!taken) ++skipping_;
    }
    // ELSE: false when no block is open or it already had its ELSE.
    bool flip() {
        if (blocks_.empty() || blocks_.back().seenElse) return false;
        Block& b = blocks_.back();
        b.seenElse = true;
        if (b.outerFalse) return true;
        if (b.taken)
            ++skipping_;
        else
            --skipping_;
        b.taken = !b.taken;
        return true;
    }
    // ENDIF: false when no block is open.
    bool close() {
        if (blocks_.empty()) return false;
        if (!blocks_.back().taken) --skipping_;
        blocks_.pop_back();
        return true;
    }
    std::size_t depth() const { return blocks_.size(); }
    // Where the innermost block was opened.
    const Origin& innermost() const { return blocks_.back().where; }

  private:
    struct Block {
        Origin where;
        bool taken;
        bool outerFalse;  // opened inside a false block: never taken
        bool seenElse;
    };
    std::vector<Block> blocks_;
    std::size_t skipping_ = 0;  // blocks on the stack that are not taken
};

}  // namespace orvex
