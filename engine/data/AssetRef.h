// A named asset of one kind (material, mesh, sprite, clip, controller) as written in data: the
// name only. The module that owns the kind (the renderer owns materials and meshes, ...) turns
// the name into its object, and registers a resolver with the DataRegistry so that unknown names
// are load errors.
#pragma once

#include <string>
#include <string_view>

namespace encore {

/// Asset kinds: each tag names its kind for resolvers and messages.
struct MaterialAsset { static constexpr std::string_view kKind = "material"; };
struct MeshAsset { static constexpr std::string_view kKind = "mesh"; };
struct SpriteAsset { static constexpr std::string_view kKind = "sprite"; };
struct ClipAsset { static constexpr std::string_view kKind = "clip"; };
struct ControllerAsset { static constexpr std::string_view kKind = "controller"; };

template <class Kind>
struct AssetRef {
    std::string name; ///< asset name; empty = none

    static constexpr std::string_view KindName() { return Kind::kKind; }
    bool Empty() const { return name.empty(); }
    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;
};

using MaterialRef = AssetRef<MaterialAsset>;
using MeshRef = AssetRef<MeshAsset>;
using SpriteRef = AssetRef<SpriteAsset>;
using ClipRef = AssetRef<ClipAsset>;
using ControllerRef = AssetRef<ControllerAsset>;

} // namespace encore
