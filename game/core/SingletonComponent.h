// Base of the components that exist once per process (save manager, input manager, loading
// window, stage fan pool). The first instance keeps its node alive across scene loads; the
// copies that later loads of the same scene bring along destroy their node on creation.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

namespace encore {

template <class T>
class SingletonComponent : public Component {
public:
    /// The stored instance; when none is stored, the first active T of the loaded scenes (which
    /// is then stored). nullptr when no such component exists.
    static T* Instance() {
        if (T* stored = s_instance.Get()) return stored;
        Runtime* runtime = Runtime::Current();
        T* found = runtime ? runtime->template FindComponent<T>() : nullptr;
        s_instance = Ref<T>(found);
        return found;
    }

protected:
    SingletonComponent() = default;

    /// A subclass's own creation step calls this first and returns when IsDestroyed() is true
    /// afterwards (it was a duplicate).
    void OnCreate() override {
        if (Instance() != static_cast<T*>(this)) {
            Destroy(&GetNode());
            return;
        }
        if (Runtime* runtime = Runtime::Current()) runtime->MarkSurviveLoads(GetNode());
    }

    /// A subclass that adds its own destruction step calls this too (the slot also reads empty
    /// once the instance is destroyed, because it is a safe reference).
    void OnDestroy() override {
        if (s_instance.Get() == static_cast<T*>(this)) s_instance.Reset();
    }

private:
    static inline Ref<T> s_instance;
};

} // namespace encore
