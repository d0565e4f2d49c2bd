// A polymorphic object described by data: one value of a type registered with
// DataRegistry::Derived<Base, T>, written as {"type": "T", <field>: <value>, ...}. The prototype
// is shared and never changed; Make() builds an own copy for each user (every Animator running a
// controller gets its own state behaviours, say).
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace encore {

template <class Base>
class Prototype {
public:
    Prototype() = default;

    /// A prototype holding `object`; Make() copies it.
    template <class T>
        requires std::is_base_of_v<Base, T> && std::is_copy_constructible_v<T>
    static Prototype Of(T object) {
        Prototype p;
        auto shared = std::make_shared<const T>(std::move(object));
        p._make = [shared] { return std::unique_ptr<Base>(new T(*shared)); };
        p._object = std::move(shared);
        return p;
    }

    /// A new copy of the prototype's object; nullptr for an empty prototype.
    std::unique_ptr<Base> Make() const { return _make ? _make() : nullptr; }
    /// The prototype's object (its dynamic type is the registered type); nullptr when empty.
    const Base* Get() const { return _object.get(); }
    explicit operator bool() const { return _object != nullptr; }

private:
    std::shared_ptr<const Base> _object;
    std::function<std::unique_ptr<Base>()> _make;
};

} // namespace encore
