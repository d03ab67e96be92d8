// The engine's result: pass 2 places each line's bytes in the object at the
// location counter, in the order they are generated; the writers of the
// object formats take it from there.
#include <algorithm>

#include "engine/engine.h"

namespace orvex {

void Engine::objects(int kind) {
    switch (kind) {
    case 0: object.clear(); break;
    case 1:
        if (host_.objectOn() && codelen > 0)
            object.absolute().place(loc, code, std::size_t(codelen));
        break;
    case 2:
        if (host_.objectOn() && hasStart) object.entry = startaddr;
        break;
    default: break;
    }
}

// A FILL or ZMB run, longer than the code buffer: the same byte `runlen`
// times from loc, a code buffer's worth at a time, each from the location
// counter as it would stand (wrapping past $FFFF as lines do).
void Engine::objectRun() {
    if (!host_.objectOn()) return;
    Section& section = object.absolute();
    for (uint32_t done = 0; done < runlen;) {
        const uint32_t n = std::min<uint32_t>(runlen - done, kCodeMax);
        section.placeRun(uint16_t(loc + done), runbyte, n);
        done += n;
    }
}

}  // namespace orvex
