// The registry of everything designer data can describe: component types (name, factory,
// reflected fields), plain structs nested in fields, enums with their value names, settings
// records, and resolvers for named assets. It drives loading, validation and the `validate`
// command.
//
// Registration is explicit, never by static objects (the linker drops unreferenced objects of
// static libraries). Each type registers itself in a static member, usually in its .cpp:
//
//   void CharacterCore::Register(DataRegistry& r) {
//       r.Component<CharacterCore>("CharacterCore")
//           .Field("_speed", &CharacterCore::_speed)
//           .Field("_head", &CharacterCore::_head);          // Ref<Node>: "Model/Head"
//   }
//
// and each library offers one function calling its types' registrations, e.g.
// `void RegisterPhysicsData(DataRegistry&)`; the app and tests call the functions of the
// libraries they link (the app's list is in app/DataRegistration.cpp).
//
// Polymorphic objects (a field of type Prototype<Base>, written {"type": "Name", ...}) take any
// type registered with `r.Derived<Base, T>("Name")`: animation state behaviours, for one.
#pragma once

#include "engine/data/FieldContext.h"
#include "engine/data/Prototype.h"
#include "engine/scene/Component.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace encore {

/// Collects the faults a record's own limits check finds ("_stackValueMax": "must be at least 1").
class Validation {
public:
    /// `fieldPath` is relative to the record: "_stackValueMax", "_biomes[0]._speed".
    void Error(std::string fieldPath, std::string message) {
        faults.emplace_back(std::move(fieldPath), std::move(message));
    }
    std::vector<std::pair<std::string, std::string>> faults;
};

/// One reflected field of a registered type.
struct FieldInfo {
    std::string name; ///< stored name, "_stackValueMax"
    /// Reads the JSON value into the field of `object`; false (after reporting) on a fault.
    std::function<bool(void* object, const nlohmann::json& value, ReadContext& ctx, const std::string& path)> read;
    /// The field of `object` as JSON.
    std::function<nlohmann::json(const void* object, WriteContext& ctx)> write;
};

/// A registered type: component, plain struct or settings record.
struct TypeInfo {
    enum class Kind { Component, Struct, Settings };

    std::string name;
    Kind kind = Kind::Struct;
    std::type_index type = std::type_index(typeid(void));
    std::vector<FieldInfo> fields;
    /// Components: a new, unattached instance.
    std::function<std::unique_ptr<Component>()> createComponent;
    /// Components: the address the fields live at (the derived object, not the Component base).
    std::function<void*(Component*)> objectOf;
    /// Structs and settings records: a default-constructed instance.
    std::function<std::shared_ptr<void>()> createObject;
    /// Optional limits check of a whole object (settings records, structs).
    std::function<void(const void* object, Validation& v)> validate;
    /// Types registered with Derived<Base, T>: typeid(Base) (typeid(void) for every other type)
    /// and the reader that fills a Prototype<Base> (`prototype`) from the object's JSON.
    std::type_index base = std::type_index(typeid(void));
    std::function<bool(const nlohmann::json& value, ReadContext& ctx, const std::string& path, void* prototype)>
        readPrototype;

    const FieldInfo* FindField(std::string_view fieldName) const;
};

/// An enum's value names.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> values;

    const std::string* NameOf(std::int64_t value) const;
    /// "\"A\", \"B\"" for messages.
    std::string Choices() const;
};

class DataRegistry;

/// Chained registration of one type's fields.
template <class T>
class TypeBuilder {
public:
    TypeBuilder(DataRegistry& registry, TypeInfo& info) : _registry(registry), _info(info) {}

    /// Registers a member under its stored name; the member's type must be one the data layer
    /// reads (see FieldCodec.h). The member may be declared in a base class of T.
    template <class M, class Owner>
        requires std::is_base_of_v<Owner, T>
    TypeBuilder& Field(std::string name, M Owner::*member);
    /// Adds a limits check run after a successful read.
    TypeBuilder& Validate(std::function<void(const T& object, Validation& v)> check) {
        _info.validate = [check = std::move(check)](const void* o, Validation& v) { check(*static_cast<const T*>(o), v); };
        return *this;
    }

private:
    DataRegistry& _registry;
    TypeInfo& _info;
};

class DataRegistry {
public:
    DataRegistry() = default;
    DataRegistry(const DataRegistry&) = delete;
    DataRegistry& operator=(const DataRegistry&) = delete;

    /// Registers a component type (default-constructible) by its data name.
    template <class T>
    TypeBuilder<T> Component(std::string name) {
        static_assert(std::is_base_of_v<encore::Component, T>, "Component<T> needs a Component");
        TypeInfo& info = Add(std::move(name), TypeInfo::Kind::Component, typeid(T));
        info.createComponent = [] { return std::unique_ptr<encore::Component>(new T()); };
        info.objectOf = [](encore::Component* c) -> void* { return static_cast<T*>(c); };
        return TypeBuilder<T>(*this, info);
    }
    /// Registers a plain struct that fields may hold.
    template <class T>
    TypeBuilder<T> Struct(std::string name) {
        TypeInfo& info = Add(std::move(name), TypeInfo::Kind::Struct, typeid(T));
        info.createObject = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        return TypeBuilder<T>(*this, info);
    }
    /// Registers a type that Prototype<Base> fields may hold, written {"type": name, fields...}.
    /// T must be default-constructible and copyable; its fields are registered on the builder.
    template <class Base, class T>
    TypeBuilder<T> Derived(std::string name) {
        static_assert(std::is_polymorphic_v<Base> && std::is_base_of_v<Base, T>, "Derived<Base, T> needs a polymorphic base");
        static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>);
        TypeInfo& info = Add(std::move(name), TypeInfo::Kind::Struct, typeid(T));
        info.createObject = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        info.base = typeid(Base);
        info.readPrototype = [](const nlohmann::json& value, ReadContext& ctx, const std::string& path, void* out) {
            const TypeInfo* self = ctx.registry.FindType(std::type_index(typeid(T)));
            T object;
            if (!self || !ctx.registry.ReadObject(*self, &object, value, ctx, path, {"type"})) return false;
            *static_cast<Prototype<Base>*>(out) = Prototype<Base>::Of(std::move(object));
            return true;
        };
        return TypeBuilder<T>(*this, info);
    }
    /// Registers a settings record type. An asset "LevelSettingCreative" is read as the record
    /// type whose name is the longest prefix of the asset name ("LevelSetting").
    template <class T>
    TypeBuilder<T> Settings(std::string name) {
        TypeInfo& info = Add(std::move(name), TypeInfo::Kind::Settings, typeid(T));
        info.createObject = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        return TypeBuilder<T>(*this, info);
    }
    /// Registers an enum with the names its values are written as.
    template <class E>
    void Enum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
        static_assert(std::is_enum_v<E>);
        EnumInfo info;
        info.name = std::move(name);
        for (const auto& [valueName, value] : values) info.values.emplace_back(valueName, static_cast<std::int64_t>(value));
        AddEnum(std::move(info), typeid(E));
    }

    /// Answers whether an asset of `kind` ("material", "mesh", ...) named `name` exists. Without a
    /// resolver for a kind, names of that kind are accepted unchecked.
    using AssetResolver = std::function<bool(std::string_view name)>;
    void SetAssetResolver(std::string kind, AssetResolver resolver);
    const AssetResolver* FindAssetResolver(std::string_view kind) const;
    /// A resolver that also looks in the asset folders the data is read from (`folders` is
    /// nullptr when the data comes from no folder); it takes the place of a plain resolver.
    using FolderAssetResolver = std::function<bool(std::string_view name, const AssetFolders* folders)>;
    void SetFolderAssetResolver(std::string kind, FolderAssetResolver resolver);
    const FolderAssetResolver* FindFolderAssetResolver(std::string_view kind) const;
    /// Checks of asset files no record or template reads (sprite pictures, ...): the validator
    /// runs each over the folders and collects its faults.
    using AssetCheck = std::function<void(const AssetFolders& folders, DataErrors& errors)>;
    void AddAssetCheck(AssetCheck check) { _assetChecks.push_back(std::move(check)); }
    const std::vector<AssetCheck>& AssetChecks() const { return _assetChecks; }

    // --- look-ups -------------------------------------------------------------------------------
    const TypeInfo* FindType(std::string_view name) const;
    const TypeInfo* FindType(std::type_index type) const;
    template <class T>
    const TypeInfo* FindType() const { return FindType(std::type_index(typeid(T))); }
    const EnumInfo* FindEnum(std::type_index type) const;
    /// The registered name of a component instance (its TypeName() or its registered type).
    std::string_view TypeNameOf(const encore::Component& component) const;
    /// The settings record type an asset name is read as (longest matching prefix).
    const TypeInfo* SettingsTypeForAsset(std::string_view assetName) const;
    /// Every registered type, in registration order.
    const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return _types; }

    // --- reading and writing objects -------------------------------------------------------------
    /// Reads a JSON object's keys into `object` of `type`: unknown keys are faults, and so are
    /// missing ones when ctx.strict; `skipKeys` are keys the caller handles ("type", "enabled").
    /// Returns false when any fault was found (the good fields are set anyway).
    bool ReadObject(const TypeInfo& type, void* object, const nlohmann::json& value, ReadContext& ctx,
                    const std::string& path, std::initializer_list<std::string_view> skipKeys = {}) const;
    nlohmann::json WriteObject(const TypeInfo& type, const void* object, WriteContext& ctx) const;

private:
    TypeInfo& Add(std::string name, TypeInfo::Kind kind, std::type_index type);
    void AddEnum(EnumInfo info, std::type_index type);

    /// Hashes std::string and std::string_view alike, so look-ups by a view allocate nothing.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };
    template <class V>
    using ByName = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

    std::vector<std::unique_ptr<TypeInfo>> _types;
    ByName<TypeInfo*> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
    std::unordered_map<std::type_index, EnumInfo> _enums;
    ByName<AssetResolver> _assetResolvers;
    ByName<FolderAssetResolver> _folderAssetResolvers;
    std::vector<AssetCheck> _assetChecks;
};

} // namespace encore

// The field codecs and TypeBuilder::Field, which needs them.
#include "engine/data/FieldCodec.h"
