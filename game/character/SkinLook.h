// A character skin on the shared model: which saved skin is shown (one outside the skin lists
// falls back to the first common skin) and the skin's colour changes laid over the model's parts.
// The runner and the skin shop's preview both dress their models through here.
#pragma once

#include "game/config/SkinRarity.h"
#include "game/config/SkinType.h"

namespace encore {

class Node;
class SkinInfo;
class SkinSetting;

/// A skin named by its rarity and its position in that rarity's list.
struct SkinChoice {
    SkinRarity rarity = SkinRarity::Common;
    int index = 0;
    friend bool operator==(const SkinChoice&, const SkinChoice&) = default;
};

/// `wanted` when the skin settings list it for `type`; otherwise the first common skin.
SkinChoice ListedSkinOrFirst(const SkinSetting& skins, SkinType type, SkinChoice wanted);
/// Position of a skin among all skins of `type` counted Common, then Rare, then Epic (the order of
/// the guitar models under the character's guitar).
int FlatSkinIndex(const SkinSetting& skins, SkinType type, SkinChoice choice);
/// Draws every part of `model` (inactive parts too) with the skin's colour changes: a part whose
/// material a change names takes that colour, every other part goes back to its own material.
void ApplySkinLook(Node& model, const SkinInfo& skin);

} // namespace encore
