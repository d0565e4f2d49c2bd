/*
 * Settles which skin to show and recolours a model for it, without keeping any state between
 * calls. A saved choice belongs through ListedSkinOrFirst before FlatSkinIndex, which adds the
 * index unchecked.
 */
#include "game/character/SkinLook.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "game/config/SkinInfo.h"
#include "game/config/SkinSetting.h"

#include <vector>

namespace encore {

SkinChoice ListedSkinOrFirst(const SkinSetting& skins, SkinType type, SkinChoice wanted) {
    const auto count = static_cast<int>(skins.Skins(type, wanted.rarity).size());
    const bool knownRarity = wanted.rarity == SkinRarity::Common || wanted.rarity == SkinRarity::Rare ||
                             wanted.rarity == SkinRarity::Epic;
    // For a list of three skins, index 2 is kept and index 3 falls back to Common 0.
    if (knownRarity && wanted.index >= 0 && wanted.index < count) return wanted;
    return SkinChoice{};
}

int FlatSkinIndex(const SkinSetting& skins, SkinType type, SkinChoice choice) {
    int before = 0;
    for (SkinRarity rarity : {SkinRarity::Common, SkinRarity::Rare}) {
        if (rarity == choice.rarity) break;
        before += static_cast<int>(skins.Skins(type, rarity).size());
    }
    // With 4 common and 3 rare skins, Rare 1 gives 4 + 1 = 5 and Epic 1 gives 4 + 3 + 1 = 8.
    return before + choice.index;
}

void ApplySkinLook(Node& model, const SkinInfo& skin) {
    std::vector<MeshRenderer*> parts;
    model.GetComponentsInChildren(parts, true);
    for (MeshRenderer* part : parts) {
        const MaterialPtr& shared = part->SharedMaterial();
        const std::string& name = part->materialName.name.empty() && shared ? shared->name : part->materialName.name;
        const SkinRecolour* change = nullptr;
        for (const SkinRecolour& c : skin.Look()) {
            // The search does not stop at a match, so the last change naming the material wins.
            if (c.Material().name == name) change = &c;
        }
        if (change) {
            part->GetMaterial().SetColor(change->Color());
        } else if (part->HasOwnMaterial()) {
            // Clears the colour an earlier skin left on this part.
            part->RestoreMaterial();
        }
    }
}

} // namespace encore
