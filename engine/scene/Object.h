// Base of everything the scene owns (nodes and components) and the safe handles to them.
// A Ref<T> never dangles: once its object is destroyed it reads as empty, at once, even
// though the memory itself is released only at the end of the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace encore {

/// Index into the object table plus the generation the index had when the handle was taken.
struct ObjectHandle {
    std::uint32_t index = 0;      ///< slot in the object table
    std::uint32_t generation = 0; ///< 0 = no object
    friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

class Object;

/// Process-wide slot table that resolves handles (main thread only).
class ObjectTable {
public:
    /// One entry: the object in it (nullptr when free) and the generation handles to it carry.
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };

    static ObjectHandle Register(Object* object);
    /// Invalidates the handle: every Ref to it reads empty from now on.
    static void Release(ObjectHandle handle);
    /// The object, or nullptr when the handle is empty or its object is gone. Inline: every Ref
    /// read comes here, many times a frame.
    static Object* Resolve(ObjectHandle handle) {
        // Slot 0 never holds an object, and no slot's generation is 0 (an empty handle's).
        if (handle.index >= s_slotCount) return nullptr;
        const Slot& s = s_slots[handle.index];
        return s.generation == handle.generation ? s.object : nullptr;
    }
    /// Number of live objects (for tests and leak checks).
    static std::size_t LiveCount();

private:
    // The table's slots as Resolve reads them (set whenever the table grows).
    static inline const Slot* s_slots = nullptr;
    static inline std::uint32_t s_slotCount = 0;
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectHandle Handle() const { return _handle; }
    /// Stable id for ordering and logs; unique among live objects.
    std::uint64_t Id() const { return _id; }
    /// True once Destroy was asked for: the object receives no more callbacks.
    bool IsDestroyed() const { return _destroyed; }

protected:
    /// Marks the object destroyed and empties every Ref to it.
    void MarkDestroyed();

private:
    ObjectHandle _handle;
    std::uint64_t _id;
    bool _destroyed = false;
};

/// A safe reference: empty when never set or when its object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _handle(object ? static_cast<const Object*>(object)->Handle() : ObjectHandle{}) {}
    Ref(T& object) : Ref(&object) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object, or nullptr when it is gone.
    T* Get() const { return static_cast<T*>(ObjectTable::Resolve(_handle)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Empty() const { return Get() == nullptr; }
    void Reset() { _handle = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    ObjectHandle _handle;
};

} // namespace encore
