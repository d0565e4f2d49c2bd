// How each field type is read from and written to JSON:
//   bool, int (and other integers), float, double, std::string
//   enums registered with DataRegistry::Enum: a value name ("Front") or its number
//   Vec2/Vec3/Vec4: arrays of numbers; Quat: Euler degrees [x, y, z]
//   Color: "#rrggbb", "#rrggbbaa", a colour name, or [r, g, b] / [r, g, b, a] in 0..1
//   std::vector of any of these: arrays; structs registered with DataRegistry::Struct: objects
//   std::shared_ptr<T> / std::shared_ptr<const T> of a registered struct: an object, or null
//   Prototype<Base>: {"type": "Name", fields...} of a type registered with Derived<Base, T>, or null
//   Ref<Node> / Ref<T>: node paths from the document root ("Model/Head", "Model/Head:Animator",
//     "" or "." for the root itself); null = empty
//   TemplateRef: "@Coin"; AssetRef<Kind>: an asset name
#pragma once

#include "engine/data/AssetRef.h"
#include "engine/data/DataRegistry.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace encore::data {

// These traits let ReadValue and WriteValue recognise a template such as std::vector<U> whatever
// its argument is, which std::is_same_v can't do. Some also give the argument back, for use in the
// chosen branch.
template <class T> struct IsVector : std::false_type {};
template <class U, class A> struct IsVector<std::vector<U, A>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class U> struct IsRef<Ref<U>> : std::true_type { using Target = U; };
template <class T> struct IsAssetRef : std::false_type {};
template <class K> struct IsAssetRef<AssetRef<K>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
// Const is removed so that a std::shared_ptr<const T> can be filled: ReadValue creates a mutable
// T, reads into it and then converts the pointer.
template <class U> struct IsSharedPtr<std::shared_ptr<U>> : std::true_type { using Element = std::remove_const_t<U>; };
template <class T> struct IsPrototype : std::false_type {};
// Base is the type that ReadPrototype compares with the base of the registered type.
template <class B> struct IsPrototype<Prototype<B>> : std::true_type { using Base = B; };

/// Reads a node path with an optional ":Component" part; records a fixup for the tree.
bool ReadRefPath(const nlohmann::json& j, ReadContext& ctx, const std::string& path, bool wantsNode,
                 std::function<std::string(Node&, std::string_view)> assign);
/// Finds the component a ":Name" part names (or the first one `accept` takes when the name is empty).
Component* FindComponentForRef(const DataRegistry& registry, Node& node, std::string_view name,
                               const std::function<bool(Component*)>& accept, std::string& error);
// Enums pass through std::int64_t so that one function serves them all; ReadValue casts the result
// back.
bool ReadEnumValue(const nlohmann::json& j, std::type_index type, std::int64_t& out, ReadContext& ctx,
                   const std::string& path);
nlohmann::json WriteEnumValue(std::type_index type, std::int64_t value, const DataRegistry& registry);
// `out` must be an object of the type in `type`; the caller vouches for that.
bool ReadStructValue(const nlohmann::json& j, std::type_index type, void* out, ReadContext& ctx,
                     const std::string& path);
nlohmann::json WriteStructValue(std::type_index type, const void* value, WriteContext& ctx);
// Needs room for `count` floats at `out` and may leave some of them written when it fails.
bool ReadFloats(const nlohmann::json& j, float* out, int count, ReadContext& ctx, const std::string& path);
bool ReadColorValue(const nlohmann::json& j, Color& out, ReadContext& ctx, const std::string& path);
bool ReadTemplateRef(const nlohmann::json& j, TemplateRef& out, ReadContext& ctx, const std::string& path);
// `kind` selects the resolver in the registry and also appears in the messages.
bool ReadAssetName(const nlohmann::json& j, std::string_view kind, std::string& out, ReadContext& ctx,
                   const std::string& path);
// Pass a null `component` for a plain node reference; otherwise `node` must be the node that
// carries it.
nlohmann::json WriteRefPath(const Node* node, const Component* component, WriteContext& ctx);
/// Reads {"type": ...} into the Prototype<Base> at `out` (Base given by `base`).
bool ReadPrototype(const nlohmann::json& j, std::type_index base, void* out, ReadContext& ctx, const std::string& path);
/// `object` is the most derived object of dynamic type `type`; null when `object` is.
nlohmann::json WritePrototype(const void* object, std::type_index type, WriteContext& ctx);

// Picks the reader for T at compile time, and the first matching branch wins, so the order
// matters: bool must come before the integers, because std::is_integral_v<bool> is true, and the
// struct case comes last as the fallback for other classes. A false result means that the fault is
// already in ctx.
template <class T>
bool ReadValue(const nlohmann::json& j, T& out, ReadContext& ctx, const std::string& path) {
    using nlohmann::json;
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return ctx.Expected(path, "true or false", j), false;
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::int64_t v = 0;
        // The enum is read into a wide integer first, so `out` keeps its value if the name or
        // number is unknown.
        if (!ReadEnumValue(j, typeid(T), v, ctx, path)) return false;
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        // A float without a fraction counts as whole: 3.0 is accepted for an int and 3.5 is not.
        const bool whole = j.is_number_integer() ||
                           (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>());
        if (!whole) return ctx.Expected(path, "a whole number", j), false;
        // Unsigned is asked first because is_number_integer() is also true for unsigned numbers.
        // Read as std::int64_t, 9223372036854775808 would turn negative.
        const long double v = j.is_number_unsigned() ? static_cast<long double>(j.get<std::uint64_t>())
                              : j.is_number_integer() ? static_cast<long double>(j.get<std::int64_t>())
                                                      : static_cast<long double>(j.get<double>());
        // The range is tested before the cast, which would otherwise change the value silently:
        // 300 for a std::uint8_t is above 255 and is refused, and so is -1 for an unsigned type.
        if (v < static_cast<long double>(std::numeric_limits<T>::min()) ||
            v > static_cast<long double>(std::numeric_limits<T>::max())) {
            return ctx.Expected(path, "a whole number in range", j), false;
        }
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return ctx.Expected(path, "a number", j), false;
        const double v = j.get<double>();
        // A double such as 1e39 is beyond the largest float, about 3.4e38, and converting it would
        // be undefined. Fields of type double skip this test.
        if (std::is_same_v<T, float> && std::fabs(v) > std::numeric_limits<float>::max()) {
            return ctx.Expected(path, "a number in range", j), false;
        }
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return ctx.Expected(path, "a string", j), false;
        out = j.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
        // The temporary takes the partial writes of ReadFloats, so a faulty array leaves the field
        // as it was.
        T v{0.0f};
        if (!ReadFloats(j, &v[0], T::length(), ctx, path)) return false;
        out = v;
        return true;
    } else if constexpr (std::is_same_v<T, Quat>) {
        // Three angles are read, not the four parts of the quaternion, so that people can edit the
        // file.
        Vec3 euler{0.0f};
        if (!ReadFloats(j, &euler[0], 3, ctx, path)) return false;
        out = math::Euler(euler);
        return true;
    } else if constexpr (std::is_same_v<T, Color>) {
        return ReadColorValue(j, out, ctx, path);
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        return ReadTemplateRef(j, out, ctx, path);
    } else if constexpr (IsAssetRef<T>::value) {
        return ReadAssetName(j, T::KindName(), out.name, ctx, path);
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        // The fixup keeps this address and writes through it later. The field must therefore stay
        // where it is in memory until the fixups are settled; the vector branch below takes care
        // to keep that true.
        T* dst = &out;
        if constexpr (std::is_same_v<Target, Node>) {
            return ReadRefPath(j, ctx, path, true, [dst](Node& node, std::string_view) {
                *dst = Ref<Node>(&node);
                return std::string();
            });
        } else {
            static_assert(std::is_base_of_v<Component, Target>, "Ref fields hold nodes or components");
            // The callback runs after this call has returned, so it takes the registry's address
            // and not ctx. The registry has to live until then.
            const DataRegistry* registry = &ctx.registry;
            return ReadRefPath(j, ctx, path, false, [dst, registry](Node& node, std::string_view name) {
                std::string error;
                // The predicate limits the search to components that can be cast to Target. An
                // empty name thus finds the first one of the field's type, and a name of another
                // type gives an error.
                Component* c = FindComponentForRef(*registry, node, name,
                                                   [](Component* x) { return dynamic_cast<Target*>(x) != nullptr; }, error);
                // When nothing fits, the reference is left alone and the returned text tells why.
                if (c) *dst = Ref<Target>(dynamic_cast<Target*>(c));
                return error;
            });
        }
    } else if constexpr (IsPrototype<T>::value) {
        // Null is settled here because ReadPrototype expects an object with a "type" member.
        if (j.is_null()) {
            out = T();
            return true;
        }
        return ReadPrototype(j, typeid(typename IsPrototype<T>::Base), &out, ctx, path);
    } else if constexpr (IsSharedPtr<T>::value) {
        using Element = typename IsSharedPtr<T>::Element;
        if (j.is_null()) {
            out.reset();
            return true;
        }
        // The values go into a new object, so other holders of the old pointer see no change, and
        // on failure the field keeps that pointer.
        auto object = std::make_shared<Element>();
        if (!ReadStructValue(j, typeid(Element), object.get(), ctx, path)) return false;
        out = std::move(object);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return ctx.Expected(path, "an array", j), false;
        // Remembers where this list's fixups begin: with 5 queued before and 3 added by its items,
        // a failure cuts the queue back to 5.
        const std::size_t fixupsBefore = ctx.fixups ? ctx.fixups->size() : 0;
        // Created at full size at once. Growing it item by item could move the elements and leave
        // earlier fixups pointing at freed memory.
        T items(j.size());
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            const std::string itemPath = path + "[" + std::to_string(i) + "]";
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                bool item = false; // std::vector<bool> hands out proxies, not bool&
                // ReadValue stands before `&& ok` so that it still runs after a failed item; one
                // pass then reports the faults of the whole list.
                ok = ReadValue(j[i], item, ctx, itemPath) && ok;
                items[i] = item;
            } else {
                ok = ReadValue(j[i], items[i], ctx, itemPath) && ok;
            }
        }
        if (!ok) {
            // The list keeps its previous value; references into the discarded one must go.
            if (ctx.fixups) ctx.fixups->resize(fixupsBefore);
            return false;
        }
        out = std::move(items); // moving keeps the element storage the fixups point into
        return true;
    } else {
        // Types without a branch of their own must be classes, which are then looked up in the
        // registry as structs at run time.
        static_assert(std::is_class_v<T>, "unsupported field type");
        return ReadStructValue(j, typeid(T), &out, ctx, path);
    }
}

// Mirrors ReadValue branch by branch, so that a written value has a form that the reader takes. It
// reports no errors; what can't be expressed, such as a reference to a node outside the document,
// becomes null.
template <class T>
nlohmann::json WriteValue(const T& v, WriteContext& ctx) {
    using nlohmann::json;
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
        return json(v);
    } else if constexpr (std::is_enum_v<T>) {
        return WriteEnumValue(typeid(T), static_cast<std::int64_t>(v), ctx.registry);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return json(v);
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
        json a = json::array();
        for (int i = 0; i < T::length(); ++i) a.push_back(v[i]);
        return a;
    } else if constexpr (std::is_same_v<T, Quat>) {
        // Converted back to the three angles that ReadValue expects.
        const Vec3 e = math::ToEuler(v);
        return json::array({e.x, e.y, e.z});
    } else if constexpr (std::is_same_v<T, Color>) {
        // Colours are written as four numbers, whichever form they were read from.
        return json::array({v.r, v.g, v.b, v.a});
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        // Puts back the '@' that ReadTemplateRef removed.
        return v.Empty() ? json(nullptr) : json("@" + v.name);
    } else if constexpr (IsAssetRef<T>::value) {
        return json(v.name);
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        // An empty reference gives a null target here and is written as null.
        Target* target = v.Get();
        if (!target) return json(nullptr);
        if constexpr (std::is_same_v<Target, Node>) {
            return WriteRefPath(target, nullptr, ctx);
        } else {
            // The path comes from the node that holds the component; the component itself adds the
            // part after the colon.
            return WriteRefPath(&target->GetNode(), target, ctx);
        }
    } else if constexpr (IsPrototype<T>::value) {
        const auto* object = v.Get();
        if (!object) return json(nullptr);
        // The field knows just the base. typeid gives the object's real type, and dynamic_cast to
        // const void* gives the start of the whole object, which can differ from the base pointer.
        // The registry needs both to belong together.
        return WritePrototype(dynamic_cast<const void*>(object), typeid(*object), ctx);
    } else if constexpr (IsSharedPtr<T>::value) {
        return v ? WriteStructValue(typeid(typename IsSharedPtr<T>::Element), v.get(), ctx) : json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        json a = json::array();
        // The cast makes an item of a std::vector<bool> a plain bool, so the bool branch is
        // chosen.
        for (const auto& item : v) a.push_back(WriteValue(static_cast<const typename T::value_type&>(item), ctx));
        return a;
    } else {
        return WriteStructValue(typeid(T), &v, ctx);
    }
}

} // namespace encore::data

namespace encore {

// Turns a member pointer into a pair of type-erased functions and adds them to the type's field
// list. Owner may be a base of T, so inherited members can be registered as well.
template <class T>
template <class M, class Owner>
    requires std::is_base_of_v<Owner, T>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, M Owner::*member) {
    FieldInfo field;
    field.name = std::move(name);
    // The lambda copies the member pointer and applies it to the object of each call. `object`
    // must really be a T, since static_cast from void* checks nothing.
    field.read = [member](void* object, const nlohmann::json& value, ReadContext& ctx, const std::string& path) {
        return data::ReadValue(value, static_cast<T*>(object)->*member, ctx, path); // T* converts to Owner*
    };
    field.write = [member](const void* object, WriteContext& ctx) {
        return data::WriteValue(static_cast<const T*>(object)->*member, ctx);
    };
    _info.fields.push_back(std::move(field));
    return *this;
}

} // namespace encore
