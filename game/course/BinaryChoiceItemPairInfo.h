// One entry of a door pair's item database: the names and models of the good and the bad item
// of one item pair.
#pragma once

#include "engine/data/TemplateRef.h"
#include "game/course/BinaryChoiceItemPair.h"

#include <string>

namespace encore {

class DataRegistry;

class BinaryChoiceItemPairInfo {
public:
    BinaryChoiceItemPair PairType() const { return _pairType; }
    /// Shown above the good door.
    const std::string& GoodItemName() const { return _goodItemName; }
    /// Model placed in the good door.
    const TemplateRef& GoodItemTemplate() const { return _goodItemTemplate; }
    const std::string& BadItemName() const { return _badItemName; }
    const TemplateRef& BadItemTemplate() const { return _badItemTemplate; }

    static void Register(DataRegistry& registry);

    BinaryChoiceItemPair _pairType = BinaryChoiceItemPair::Advertise_JobChange;
    std::string _goodItemName;
    TemplateRef _goodItemTemplate;
    std::string _badItemName;
    TemplateRef _badItemTemplate;
};

} // namespace encore
