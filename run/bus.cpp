/*
 * Routes the accesses that the page flags send here: to a device, to ROM or to plain memory.
 * mapRom and mapDevice set those flags, and since a flag covers 256 addresses, the exact ranges
 * are checked again on each slow access. Device reads are also logged in a small ring, so that
 * lastRead() can answer without asking the device a second time.
 */
#include "run/bus.h"

namespace orvex::run {

Bus::Bus() = default;

bool Bus::overlaps(std::size_t base, std::size_t size) const {
    // The counter is wider than an address: for a range that ends at $FFFF, a 16-bit one would
    // wrap to 0 and loop on.
    for (std::size_t a = base; a < base + size; ++a)
        if (isRom(uint16_t(a)) || isDevice(uint16_t(a))) return true;
    return false;
}

bool Bus::mapRom(uint16_t base, std::size_t size) {
    // The range test must come before overlaps(), which cuts addresses to 16 bits.
    if (size == 0 || base + size > kSize || overlaps(base, size)) return false;
    for (std::size_t a = base; a < base + size; ++a) {
        // Address $F045 is bit 5 of word $3C1.
        rom_[a >> 6] |= uint64_t(1) << (a & 63);
        slowWrite_[a >> 8] = 1;
    }
    return true;
}

bool Bus::mapDevice(uint16_t base, std::size_t size, Device* device) {
    if (size == 0 || base + size > kSize || overlaps(base, size)) return false;
    devices_.push_back({base, size, device});
    // Two registers at $E000 flag the whole page $E0.
    for (std::size_t a = base; a < base + size; ++a) slowRead_[a >> 8] = slowWrite_[a >> 8] = 1;
    return true;
}

bool Bus::isDevice(uint16_t addr) const {
    for (const Mapping& m : devices_)
        if (addr >= m.base && addr < m.base + m.size) return true;
    return false;
}

uint8_t Bus::readSlow(uint16_t addr) {
    for (const Mapping& m : devices_)
        if (addr >= m.base && addr < m.base + m.size) {
            const uint8_t v = m.device->read(uint16_t(addr - m.base));
            deviceReads_[nextDeviceRead_] = {addr, v, true};
            nextDeviceRead_ = (nextDeviceRead_ + 1) % deviceReads_.size();
            return v;
        }
    return mem_[addr];
}

uint8_t Bus::lastRead(uint16_t addr) const {
    if (isDevice(addr)) {
        // The newest first: an opcode and its postbyte may read one register twice.
        for (std::size_t i = 1; i <= deviceReads_.size(); ++i) {
            // With nextDeviceRead_ at 0, i = 1 gives index 3, the newest entry.
            const DeviceRead& d =
                deviceReads_[(nextDeviceRead_ + deviceReads_.size() - i) % deviceReads_.size()];
            if (d.valid && d.addr == addr) return d.value;
        }
    }
    return mem_[addr];
}

void Bus::writeSlow(uint16_t addr, uint8_t value) {
    for (const Mapping& m : devices_)
        if (addr >= m.base && addr < m.base + m.size) {
            m.device->write(uint16_t(addr - m.base), value);
            return;
        }
    if (isRom(addr)) {
        ++romWrites_;  // a board ignores it
        return;
    }
    mem_[addr] = value;
}

void Bus::idle() {
    // Devices are asked in mapping order; one that blocks holds up the rest.
    for (const Mapping& m : devices_) m.device->idle();
}

void Bus::poll() {
    for (const Mapping& m : devices_) m.device->poll();
}

bool Bus::wantsPolling() const {
    for (const Mapping& m : devices_)
        if (m.device->wantsPolling()) return true;
    return false;
}

bool Bus::canInterrupt() const {
    for (const Mapping& m : devices_)
        if (m.device->canInterrupt()) return true;
    return false;
}

}  // namespace orvex::run
