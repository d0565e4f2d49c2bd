/*
 * Does the part of field reading and writing that needs no template: ReadValue and WriteValue pick
 * a function here once the field's type is known. Readers report a fault through the ReadContext
 * and return false, so the caller can go on and collect more faults. Registered types arrive as a
 * type_index with a void pointer, and the registry supplies what is needed to fill or write them.
 * Node references take two steps: ReadRefPath queues a fixup, and its callback runs later, using
 * FindComponentForRef when a component is wanted.
 */
#include "engine/data/FieldCodec.h"

#include "engine/scene/Log.h"

namespace encore::data {

using nlohmann::json;

// True means that the text is well formed, not that the node exists: the field itself is set
// later, through `assign`. "Model/Head:Animator" is split at the first colon into the node path
// "Model/Head" and the component "Animator".
bool ReadRefPath(const json& j, ReadContext& ctx, const std::string& path, bool wantsNode,
                 std::function<std::string(Node&, std::string_view)> assign) {
    if (j.is_null()) return true; // an empty reference
    if (!j.is_string()) {
        ctx.Expected(path, wantsNode ? "a node path such as \"Model/Head\"" : "a node path such as \"Model/Head:Animator\"", j);
        return false;
    }
    if (!ctx.fixups) {
        ctx.Error(path, "node and component references are only allowed in templates and scenes");
        return false;
    }
    const std::string text = j.get<std::string>();
    RefFixup fixup;
    fixup.path = path;
    fixup.owner = ctx.owner;
    const std::size_t colon = text.find(':');
    // Without a colon `colon` is npos, and the whole text becomes the node path.
    fixup.nodePath = text.substr(0, colon);
    if (colon != std::string::npos) {
        fixup.component = text.substr(colon + 1);
        if (wantsNode) {
            ctx.Error(path, "expected a node path, got the component reference \"" + text + "\"");
            return false;
        }
        if (fixup.component.empty()) {
            ctx.Error(path, "expected a component type name after ':' in \"" + text + "\"");
            return false;
        }
    }
    // The root has two spellings; from here on it is the empty path. ".:Animator" therefore means
    // the same as ":Animator".
    if (fixup.nodePath == ".") fixup.nodePath.clear();
    fixup.assign = std::move(assign);
    ctx.fixups->push_back(std::move(fixup));
    return true;
}

// Takes the first live component, in node order, that passes both the name test and `accept`. On
// success `error` stays untouched, which matters because the callback in ReadValue returns that
// string as its result, and empty means success there.
Component* FindComponentForRef(const DataRegistry& registry, Node& node, std::string_view name,
                               const std::function<bool(Component*)>& accept, std::string& error) {
    bool namedButWrongType = false;
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (!c || c->IsDestroyed()) continue;
        if (!name.empty() && registry.TypeNameOf(*c) != name) continue;
        if (accept(c)) return c;
        namedButWrongType = true;
    }
    if (namedButWrongType) {
        error = "component " + std::string(name) + " on node '" + node.Name() + "' is not of the field's type";
    } else if (name.empty()) {
        error = "node '" + node.Name() + "' has no component of the field's type";
    } else {
        error = "node '" + node.Name() + "' has no component " + std::string(name);
    }
    return nullptr;
}

// A number must belong to a registered value: with Front = 0 and Back = 1, the number 1 is read
// and 7 is refused. `out` changes on success alone.
bool ReadEnumValue(const json& j, std::type_index type, std::int64_t& out, ReadContext& ctx, const std::string& path) {
    const EnumInfo* info = ctx.registry.FindEnum(type);
    if (!info) {
        ctx.Error(path, "the field's enum type is not registered");
        return false;
    }
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        for (const auto& [name, value] : info->values) {
            if (name == text) {
                out = value;
                return true;
            }
        }
    } else if (j.is_number_integer()) {
        const std::int64_t number = j.get<std::int64_t>();
        if (info->NameOf(number)) {
            out = number;
            return true;
        }
    }
    ctx.Expected(path, "one of " + info->Choices() + " (or its number)", j);
    return false;
}

// An unregistered enum, or a value that has no name, is written as its plain number.
json WriteEnumValue(std::type_index type, std::int64_t value, const DataRegistry& registry) {
    if (const EnumInfo* info = registry.FindEnum(type)) {
        if (const std::string* name = info->NameOf(value)) return json(*name);
    }
    return json(value);
}

// `out` must point to an object of exactly the type given by `type`, since a void pointer can't be
// checked. The test of the kind keeps types registered for other uses from being filled this way.
bool ReadStructValue(const json& j, std::type_index type, void* out, ReadContext& ctx, const std::string& path) {
    const TypeInfo* info = ctx.registry.FindType(type);
    if (!info || info->kind != TypeInfo::Kind::Struct) {
        ctx.Error(path, "the field's struct type is not registered");
        return false;
    }
    return ctx.registry.ReadObject(*info, out, j, ctx, path);
}

// An unregistered type becomes null, as a WriteContext has no place to report errors.
json WriteStructValue(std::type_index type, const void* value, WriteContext& ctx) {
    const TypeInfo* info = ctx.registry.FindType(type);
    if (!info) return json(nullptr);
    return ctx.registry.WriteObject(*info, value, ctx);
}

// Numbers are stored as they are checked: [1, 2, "x"] with a count of 3 has already written two
// floats when it fails. ReadValue therefore passes a temporary and copies it after success.
bool ReadFloats(const json& j, float* out, int count, ReadContext& ctx, const std::string& path) {
    // The message is only built when the value is wrong.
    const auto fault = [&] { return ctx.Expected(path, "an array of " + std::to_string(count) + " numbers", j), false; };
    // Testing the size first keeps j[i] within the array below.
    if (!j.is_array() || j.size() != static_cast<std::size_t>(count)) return fault();
    for (int i = 0; i < count; ++i) {
        if (!j[i].is_number()) return fault();
        out[i] = j[i].get<float>();
    }
    return true;
}

bool ReadColorValue(const json& j, Color& out, ReadContext& ctx, const std::string& path) {
    constexpr std::string_view what = "a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]";
    if (j.is_string()) {
        if (auto c = Color::Parse(j.get<std::string>())) {
            out = *c;
            return true;
        }
        return ctx.Expected(path, what, j), false;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [1, 0, 0] gives an opaque red. Gathering the parts here leaves
        // `out` alone if a later entry is no number.
        float v[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return ctx.Expected(path, what, j), false;
            v[i] = j[i].get<float>();
        }
        out = Color{v[0], v[1], v[2], v[3]};
        return true;
    }
    return ctx.Expected(path, what, j), false;
}

bool ReadTemplateRef(const json& j, TemplateRef& out, ReadContext& ctx, const std::string& path) {
    if (j.is_null()) {
        out = {};
        return true;
    }
    const std::string text = j.is_string() ? j.get<std::string>() : std::string();
    // The '@' is required but not stored: "@Coin" gives the name "Coin", and a lone "@" is too
    // short.
    if (text.size() < 2 || text[0] != '@') return ctx.Expected(path, "a template reference such as \"@Coin\"", j), false;
    const std::string name = text.substr(1);
    if (ctx.templateExists && !ctx.templateExists(name)) {
        ctx.Error(path, "no template named '" + name + "'");
        return false;
    }
    out.name = name;
    return true;
}

bool ReadAssetName(const json& j, std::string_view kind, std::string& out, ReadContext& ctx, const std::string& path) {
    if (j.is_null()) {
        out.clear();
        return true;
    }
    if (!j.is_string()) return ctx.Expected(path, "the name of a " + std::string(kind), j), false;
    const std::string& name = j.get_ref<const std::string&>();
    // An empty name means no asset and skips the lookup, so an empty AssetRef, which is written as
    // "", can be read back.
    if (!name.empty()) {
        // A kind with no resolver accepts whatever name it is given. A resolver that searches the
        // folders comes before a plain one.
        bool known = true;
        if (const auto* inFolders = ctx.registry.FindFolderAssetResolver(kind)) known = (*inFolders)(name, ctx.folders);
        else if (const auto* resolver = ctx.registry.FindAssetResolver(kind)) known = (*resolver)(name);
        if (!known) {
            ctx.Error(path, "no " + std::string(kind) + " named '" + name + "'");
            return false;
        }
    }
    out = name;
    return true;
}

// The inverse of ReadRefPath. A component on the root is written as ":Animator", without the dot;
// a node outside the document gives null.
json WriteRefPath(const Node* node, const Component* component, WriteContext& ctx) {
    std::string path;
    if (!node || !ctx.PathOf(*node, path)) return json(nullptr);
    if (component) {
        if (path == ".") path.clear();
        path += ":" + std::string(ctx.registry.TypeNameOf(*component));
    }
    return json(path);
}

bool ReadPrototype(const json& j, std::type_index base, void* out, ReadContext& ctx, const std::string& path) {
    const auto typeKey = j.is_object() ? j.find("type") : j.end();
    if (!j.is_object() || typeKey == j.end()) return ctx.Expected(path, "an object naming its \"type\"", j), false;
    const TypeInfo* info = typeKey->is_string() ? ctx.registry.FindType(typeKey->get_ref<const std::string&>()) : nullptr;
    // The base must match before readPrototype runs, because that function receives `out` as a
    // void pointer and has to find the Prototype of its own base there.
    if (!info || info->base != base || !info->readPrototype) {
        // Only the message needs this list: the quoted names of the types registered for the same
        // base.
        std::string choices;
        for (const auto& type : ctx.registry.Types()) {
            if (type->base != base) continue;
            choices += (choices.empty() ? "\"" : ", \"") + type->name + "\"";
        }
        ctx.Expected(path + ".type", choices.empty() ? "a registered type (none fits here)" : "one of " + choices, *typeKey);
        return false;
    }
    return info->readPrototype(j, ctx, path, out);
}

json WritePrototype(const void* object, std::type_index type, WriteContext& ctx) {
    const TypeInfo* info = object ? ctx.registry.FindType(type) : nullptr;
    if (!info) return json(nullptr);
    json out = ctx.registry.WriteObject(*info, object, ctx);
    // Set after the fields, so the type name that ReadPrototype looks for wins over a field that
    // is also called "type".
    out["type"] = info->name;
    return out;
}

} // namespace encore::data
