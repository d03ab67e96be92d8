// A Motorola 6850 ACIA at two addresses: the control (write) and status
// (read) register, then the transmit (write) and receive (read) data
// register.  The transmitter is always ready; received characters come
// from the console.  Its IRQ output follows the control register: receive
// interrupts (bit 7) while a character waits, transmit interrupts (bits 6
// and 5 = 01) while the transmitter is empty, which is always.
#pragma once

#include <cstdint>

#include "run/bus.h"
#include "run/console.h"

namespace orvex::run {

class Acia6850 : public Device {
  public:
    Acia6850(Bus& bus, Console& console) : bus_(bus), console_(console) {}

    uint8_t read(uint16_t offset) override;
    void write(uint16_t offset, uint8_t value) override;
    void idle() override;
    void poll() override;
    bool wantsPolling() const override { return receiveInterrupts(); }
    bool canInterrupt() const override {
        return (receiveInterrupts() && !ended_) || transmitInterrupts();
    }

    // Status bits.
    static constexpr uint8_t kRdrf = 0x01, kTdre = 0x02, kIrq = 0x80;
    // Reads that find no character, after the input has ended and with
    // nothing written out between them, before the program counts as
    // waiting for input that cannot come: the run then ends (kStopLine).
    static constexpr uint32_t kPatience = 65536;
    // True once the ACIA ended the run so.
    bool gaveUp() const { return gaveUp_; }

  private:
    bool receiveInterrupts() const { return control_ & 0x80; }
    bool transmitInterrupts() const { return (control_ & 0x60) == 0x20; }
    void fetch(bool wait);
    void update();
    void foundNothing();

    Bus& bus_;
    Console& console_;
    uint8_t control_ = 0;
    int received_ = -1;  // the character in the receive register, or -1
    bool ended_ = false;
    uint32_t emptyReads_ = 0;
    bool gaveUp_ = false;
};

}  // namespace orvex::run
