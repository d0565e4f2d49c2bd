/*
 * Keeps the slot table behind object handles: constructing an object takes a slot, and
 * MarkDestroyed or the destructor, whichever comes first, gives it back. Releasing raises the
 * slot's generation, so handles taken earlier stop resolving even after another object moves in.
 */
#include "engine/scene/Object.h"

#include <vector>

namespace encore {

namespace {

struct Table {
    std::vector<ObjectTable::Slot> slots{ObjectTable::Slot{}}; // slot 0 is never used: index 0 means "no object"
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};

Table& GetTable() {
    static Table table;
    return table;
}

std::uint64_t g_nextId = 1;

} // namespace

ObjectHandle ObjectTable::Register(Object* object) {
    Table& t = GetTable();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
        // The free list never holds more than every slot: with that room, releasing objects in a
        // running frame allocates nothing.
        t.free.reserve(t.slots.capacity());
        // push_back may have moved the slots, so the copies Resolve reads are renewed.
        s_slots = t.slots.data();
        s_slotCount = static_cast<std::uint32_t>(t.slots.size());
    }
    t.slots[index].object = object;
    ++t.live;
    return ObjectHandle{index, t.slots[index].generation};
}

void ObjectTable::Release(ObjectHandle handle) {
    Table& t = GetTable();
    if (handle.index == 0 || handle.index >= t.slots.size()) return;
    Slot& s = t.slots[handle.index];
    // The destructor of an object already marked destroyed comes with an old generation and stops
    // here, so the slot is not freed twice.
    if (s.generation != handle.generation) return;
    s.object = nullptr;
    ++s.generation;
    // 0 belongs to empty handles, so a wrapped counter skips it.
    if (s.generation == 0) s.generation = 1;
    t.free.push_back(handle.index);
    --t.live;
}

std::size_t ObjectTable::LiveCount() { return GetTable().live; }

Object::Object() : _handle(ObjectTable::Register(this)), _id(g_nextId++) {}

Object::~Object() { ObjectTable::Release(_handle); }

void Object::MarkDestroyed() {
    if (_destroyed) return;
    _destroyed = true;
    ObjectTable::Release(_handle);
}

} // namespace encore
