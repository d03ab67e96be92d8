/*
 * Passes characters between the simulated program and the console. Input is held in received_
 * until a data read takes it, while output goes straight through. Register accesses and polls
 * recompute the IRQ line from received_ and control_, so a change in either shows on the bus at
 * once.
 */
#include "run/acia6850.h"

namespace orvex::run {

// Takes the next input character into the receive register when it is empty.
void Acia6850::fetch(bool wait) {
    // A character still waiting is not overwritten, and after kEnd the console is not asked again.
    if (received_ >= 0 || ended_) return;
    const int c = console_.get(wait);
    if (c == Console::kEnd)
        ended_ = true;
    else if (c != Console::kNone)
        received_ = c;
}

void Acia6850::foundNothing() {
    if (!ended_ || received_ >= 0) return;
    if (++emptyReads_ >= kPatience) {
        gaveUp_ = true;
        bus_.raise(kStopLine);
    }
}

void Acia6850::update() {
    const bool irq = (receiveInterrupts() && received_ >= 0) || transmitInterrupts();
    if (irq)
        bus_.raise(kIrqLine);
    else
        bus_.lower(kIrqLine);
}

uint8_t Acia6850::read(uint16_t offset) {
    if (offset == 0) {
        fetch(false);
        // The line is set before the status is built, so that the IRQ bit agrees with RDRF in the
        // same read.
        update();
        uint8_t status = kTdre;
        if (received_ >= 0) status |= kRdrf;
        foundNothing();
        if (bus_.lines & kIrqLine) status |= kIrq;
        return status;
    }
    fetch(false);
    foundNothing();
    const uint8_t c = received_ >= 0 ? uint8_t(received_) : 0;
    received_ = -1;
    update();
    return c;
}

void Acia6850::write(uint16_t offset, uint8_t value) {
    if (offset == 0) {
        if ((value & 0x03) == 0x03) {  // master reset
            control_ = 0;
            // A waiting character is dropped.
            received_ = -1;
        } else {
            control_ = value;
        }
        update();
        return;
    }
    console_.put(value);
    emptyReads_ = 0;  // a program that still writes is not stuck
    update();
}

void Acia6850::idle() {
    if (!receiveInterrupts()) return;
    fetch(true);
    update();
}

void Acia6850::poll() {
    fetch(false);
    update();
}

}  // namespace orvex::run
