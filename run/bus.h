// The 6809's view of memory: 64 KiB held flat, and beside it one flag a
// page for each direction that sends an access the slow way, to a device
// or to ROM.  A page without a flag costs one table lookup per access, so
// that a program running in plain RAM runs at full speed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvex::run {

// A memory-mapped device: registers at an address range of its own.  It
// reaches the processor only through the interrupt lines of the bus.
class Device {
  public:
    virtual ~Device() = default;
    virtual uint8_t read(uint16_t offset) = 0;
    virtual void write(uint16_t offset, uint8_t value) = 0;
    // The processor waits for an interrupt (CWAI, SYNC, a branch to
    // itself): the device may block for its input and raise a line.
    virtual void idle() {}
    // Called every so many cycles while wantsPolling(), to raise a line
    // on input that came meanwhile.
    virtual void poll() {}
    virtual bool wantsPolling() const { return false; }
    // True while the device can still raise an interrupt line.
    virtual bool canInterrupt() const { return false; }
};

// Interrupt lines, as bits of Bus::lines.
// kStopLine is no pin: a device raises it to end the run at the next
// instruction (the input it waits for has ended).
enum Line : uint8_t { kIrqLine = 1, kFirqLine = 2, kNmiLine = 4, kStopLine = 8 };

class Bus {
  public:
    static constexpr std::size_t kSize = 0x10000;

    Bus();
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    uint8_t read(uint16_t addr) {
        if (slowRead_[addr >> 8] == 0) [[likely]]
            return mem_[addr];
        return readSlow(addr);
    }
    void write(uint16_t addr, uint8_t value) {
        if (slowWrite_[addr >> 8] == 0) [[likely]] {
            mem_[addr] = value;
            return;
        }
        writeSlow(addr, value);
    }

    // The bytes behind the map, as a loader or a dump sees them: ROM and
    // RAM alike, devices not asked.
    uint8_t* data() { return mem_.data(); }
    const uint8_t* data() const { return mem_.data(); }
    uint8_t peek(uint16_t addr) const { return mem_[addr]; }
    // What the processor last read at `addr`: a device's answer when one
    // of the last few reads went there, else the memory.
    uint8_t lastRead(uint16_t addr) const;
    void poke(uint16_t addr, uint8_t value) { mem_[addr] = value; }

    // [base, base + size) becomes read-only: writes there are counted and
    // dropped.  Returns false when the range passes $FFFF or meets a
    // device or another ROM.
    bool mapRom(uint16_t base, std::size_t size);
    // Places `device` at [base, base + size); false when the range passes
    // $FFFF or meets ROM or another device.
    bool mapDevice(uint16_t base, std::size_t size, Device* device);
    bool isRom(uint16_t addr) const { return (rom_[addr >> 6] >> (addr & 63)) & 1; }
    bool isDevice(uint16_t addr) const;

    uint64_t romWrites() const { return romWrites_; }

    // Interrupt lines that devices hold asserted (Line bits); the
    // processor looks at them before each instruction.
    uint8_t lines = 0;
    void raise(Line line) { lines |= line; }
    void lower(Line line) { lines &= uint8_t(~line); }

    // The device hooks, for the processor's waits and its polling.
    void idle();
    void poll();
    bool wantsPolling() const;
    bool canInterrupt() const;

  private:
    struct Mapping {
        uint16_t base;
        std::size_t size;
        Device* device;
    };
    uint8_t readSlow(uint16_t addr);
    void writeSlow(uint16_t addr, uint8_t value);
    bool overlaps(std::size_t base, std::size_t size) const;

    std::array<uint8_t, kSize> mem_{};
    std::array<uint8_t, 256> slowRead_{};     // a device on the page
    std::array<uint8_t, 256> slowWrite_{};    // a device or ROM on the page
    std::array<uint64_t, kSize / 64> rom_{};  // one bit per address
    std::vector<Mapping> devices_;
    uint64_t romWrites_ = 0;
    struct DeviceRead {
        uint16_t addr;
        uint8_t value;
        bool valid;
    };
    std::array<DeviceRead, 4> deviceReads_{};  // the last few, for lastRead()
    std::size_t nextDeviceRead_ = 0;
};

}  // namespace orvex::run
