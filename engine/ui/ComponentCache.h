// What a system found out once about each component it meets (the interface's roles of a
// component), kept in one open-addressed array: looking an entry up or adding one allocates
// nothing, so a pop-up shown for the first time in a running frame costs no heap. Entries of
// released components are dropped when the array fills up; it grows only while more than a
// quarter of it is still live.
#pragma once

#include "engine/scene/Object.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace encore {

class Component;

template <class V>
class ComponentCache {
public:
    /// Room for `slots` entries (rounded up to a power of two, at least 16), half of them live.
    explicit ComponentCache(std::size_t slots)
        : _slots(std::bit_ceil(slots < 16 ? std::size_t{16} : slots)), _spare(_slots.size()) {}

    /// The entry of `c`, and whether it was filled before; a new entry (or one whose component
    /// was released and whose memory now holds `c`) is value-initialised for the caller to fill.
    /// The reference stays valid until the next call.
    std::pair<V&, bool> FindOrAdd(const Object& c) {
        for (;;) {
            Slot& slot = Probe(_slots, &c);
            if (slot.key == &c) {
                if (ObjectTable::Resolve(slot.handle) == &c) return {slot.value, true};
                slot.handle = c.Handle();
                slot.value = V{};
                return {slot.value, false};
            }
            if ((_used + 1) * 2 <= _slots.size()) {
                slot.key = &c;
                slot.handle = c.Handle();
                slot.value = V{};
                ++_used;
                return {slot.value, false};
            }
            Rebuild();
        }
    }

    /// Live and stale entries held (tests).
    std::size_t Size() const { return _used; }
    /// Entries the array holds before it is rebuilt (tests).
    std::size_t Capacity() const { return _slots.size() / 2; }

private:
    struct Slot {
        const Object* key = nullptr;
        ObjectHandle handle;
        V value{};
    };

    static Slot& Probe(std::vector<Slot>& slots, const Object* key) {
        const std::size_t mask = slots.size() - 1;
        // Objects are at least 8-byte aligned: the low bits say nothing.
        std::size_t i = static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(key) >> 4) * 0x9E3779B97F4A7C15ull) & mask;
        while (slots[i].key && slots[i].key != key) i = (i + 1) & mask;
        return slots[i];
    }

    // Keeps the live entries; the array doubles when they fill more than a quarter of it.
    void Rebuild() {
        std::size_t live = 0;
        for (const Slot& s : _slots) {
            if (s.key && ObjectTable::Resolve(s.handle) == s.key) ++live;
        }
        const std::size_t size = live * 4 > _slots.size() ? _slots.size() * 2 : _slots.size();
        _spare.assign(size, Slot{});
        for (const Slot& s : _slots) {
            if (s.key && ObjectTable::Resolve(s.handle) == s.key) Probe(_spare, s.key) = s;
        }
        _slots.swap(_spare);
        _used = live;
    }

    std::vector<Slot> _slots;
    std::vector<Slot> _spare; // the other array of a rebuild, kept so a rebuild allocates nothing
    std::size_t _used = 0;
};

} // namespace encore
