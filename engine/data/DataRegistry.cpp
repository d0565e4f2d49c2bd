/*
 * Stores descriptions of types, enums and asset resolvers, and uses a type's fields to move
 * objects to and from JSON. Each TypeInfo is owned through _types, while the name and type maps
 * only point to it, so those pointers stay valid as more types are added. ReadObject drives the
 * field readers and then the type's own limits check; the faults go to the context, and the result
 * only says whether there were any.
 */
#include "engine/data/DataRegistry.h"

#include "engine/scene/Log.h"

#include <algorithm>

namespace encore {

using nlohmann::json;

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const std::string* EnumInfo::NameOf(std::int64_t value) const {
    // When two names share a value, the first one registered is returned.
    for (const auto& [n, v] : values) {
        if (v == value) return &n;
    }
    return nullptr;
}

std::string EnumInfo::Choices() const {
    std::string text;
    for (const auto& [n, v] : values) {
        if (!text.empty()) text += ", ";
        text += "\"" + n + "\"";
    }
    return text;
}

TypeInfo& DataRegistry::Add(std::string name, TypeInfo::Kind kind, std::type_index type) {
    if (auto it = _byName.find(name); it != _byName.end()) {
        // A second registration replaces the first: registering a library twice stays harmless.
        if (it->second->type != type) Log::Error("DataRegistry: two types are registered as '" + name + "'");
        TypeInfo& info = *it->second;
        // The caller's builder adds its fields to this same TypeInfo, so old ones left here would
        // be doubled, and an old limits check would stay when the new registration sets none.
        info.fields.clear();
        info.validate = nullptr;
        return info;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->kind = kind;
    info->type = type;
    TypeInfo& ref = *info;
    _byName.emplace(std::move(name), &ref);
    // emplace keeps an existing entry, so a C++ type registered under two names is found by type
    // under the first.
    _byType.emplace(type, &ref);
    _types.push_back(std::move(info));
    return ref;
}

void DataRegistry::AddEnum(EnumInfo info, std::type_index type) { _enums[type] = std::move(info); }

void DataRegistry::SetAssetResolver(std::string kind, AssetResolver resolver) {
    _assetResolvers[std::move(kind)] = std::move(resolver);
}

const DataRegistry::AssetResolver* DataRegistry::FindAssetResolver(std::string_view kind) const {
    auto it = _assetResolvers.find(kind);
    return it == _assetResolvers.end() ? nullptr : &it->second;
}

void DataRegistry::SetFolderAssetResolver(std::string kind, FolderAssetResolver resolver) {
    _folderAssetResolvers[std::move(kind)] = std::move(resolver);
}

const DataRegistry::FolderAssetResolver* DataRegistry::FindFolderAssetResolver(std::string_view kind) const {
    auto it = _folderAssetResolvers.find(kind);
    return it == _folderAssetResolvers.end() ? nullptr : &it->second;
}

const TypeInfo* DataRegistry::FindType(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* DataRegistry::FindType(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

const EnumInfo* DataRegistry::FindEnum(std::type_index type) const {
    auto it = _enums.find(type);
    return it == _enums.end() ? nullptr : &it->second;
}

std::string_view DataRegistry::TypeNameOf(const encore::Component& component) const {
    std::string_view own = component.TypeName();
    if (!own.empty()) return own;
    // Reached when the component gives no name of its own; an unregistered type ends in an empty
    // view.
    const TypeInfo* info = FindType(std::type_index(typeid(component)));
    return info ? std::string_view(info->name) : std::string_view();
}

const TypeInfo* DataRegistry::SettingsTypeForAsset(std::string_view assetName) const {
    const TypeInfo* best = nullptr;
    for (const auto& t : _types) {
        if (t->kind != TypeInfo::Kind::Settings || !assetName.starts_with(t->name)) continue;
        // With "Level" and "LevelSetting" registered, "LevelSettingCreative" takes the longer name
        // whatever the registration order.
        if (!best || t->name.size() > best->name.size()) best = t.get();
    }
    return best;
}

bool DataRegistry::ReadObject(const TypeInfo& type, void* object, const json& value, ReadContext& ctx,
                              const std::string& path, std::initializer_list<std::string_view> skipKeys) const {
    if (!value.is_object()) {
        ctx.Expected(path, "an object", value);
        return false;
    }
    bool ok = true;
    // One buffer for every field's path: "<path>.<key>".
    std::string fieldPath = path + ".";
    const std::size_t keyAt = fieldPath.size();
    for (const auto& [key, item] : value.items()) {
        if (std::find(skipKeys.begin(), skipKeys.end(), key) != skipKeys.end()) continue;
        // Cuts the buffer back to the prefix: with path "$", keyAt is 2 and the key "_speed" makes
        // "$._speed".
        fieldPath.resize(keyAt);
        fieldPath += key;
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            ctx.Error(fieldPath, type.name + " has no field '" + key + "'");
            ok = false;
            continue;
        }
        // The read stands before && so that a fault in an earlier field doesn't stop later ones
        // from being read and reported.
        ok = field->read(object, item, ctx, fieldPath) && ok;
    }
    if (ctx.strict) {
        for (const FieldInfo& field : type.fields) {
            if (!value.contains(field.name)) {
                ctx.Error(path + "." + field.name, "missing (" + type.name + " needs every field)");
                ok = false;
            }
        }
    }
    // The limits check runs only on an object read without a fault; otherwise it would judge
    // fields that were never filled from the data.
    if (ok && type.validate) {
        Validation v;
        type.validate(object, v);
        for (auto& [fieldPath, message] : v.faults) {
            ctx.Error(fieldPath.empty() ? path : path + "." + fieldPath, std::move(message));
            ok = false;
        }
    }
    return ok;
}

// Only registered fields are written, so a key the caller handles itself, such as "type", is not
// added. The json object sorts its keys by name, so the output doesn't follow registration order.
json DataRegistry::WriteObject(const TypeInfo& type, const void* object, WriteContext& ctx) const {
    json out = json::object();
    for (const FieldInfo& field : type.fields) out[field.name] = field.write(object, ctx);
    return out;
}

} // namespace encore
