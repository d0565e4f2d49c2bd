// The process-wide pool of stage fans. At launch it creates every fan once, one colour per
// popularity phase; each level's fan groups borrow fans from it, and on RestartMainScene it
// takes them all back. A fan is free while it is a child of its colour's free container and
// lent while it is a child of the lent container: the containers are the only record.
#pragma once

#include "engine/data/TemplateRef.h"
#include "engine/scene/Object.h"
#include "game/character/PopularityPhase.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/core/SingletonComponent.h"

#include <functional>

namespace encore {

class DataRegistry;
class Node;

class StageFanPool final : public SingletonComponent<StageFanPool>, public IEventSubscribable<GameEventType> {
public:
    /// Creates every colour's count of fans under its free container (orange, yellow, green,
    /// blue, purple), then calls `onComplete` if given.
    void Generate(std::function<void()> onComplete = {});
    /// Lends the first free fan of the phase's colour (moved under the lent container, keeping
    /// its world pose); nullptr for a number outside the phases or when the colour is used up.
    Node* GetByPhase(PopularityPhase phase);
    /// Lends a fan of a colour drawn from the shared random generator; nullptr when that colour
    /// is used up, even if others still have fans.
    Node* GetRandom();
    /// Takes every lent fan back (last child first), at local position zero and active.
    void ResetObjects();

    /// Number of free and of lent fans of the phase's colour (0 outside the phases).
    int FreeCount(PopularityPhase phase) const;
    int LentCount(PopularityPhase phase) const;

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "StageFanPool"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    struct Colour;
    static const Colour& ColourOf(int index);

    int _orangePoolCount = 0;
    int _yellowPoolCount = 0;
    int _greenPoolCount = 0;
    int _bluePoolCount = 0;
    int _purplePoolCount = 0;
    Ref<Node> _orangeFanPool;
    Ref<Node> _usingOrangeFans;
    Ref<Node> _yellowFanPool;
    Ref<Node> _usingYellowFans;
    Ref<Node> _greenFanPool;
    Ref<Node> _usingGreenFans;
    Ref<Node> _blueFanPool;
    Ref<Node> _usingBlueFans;
    Ref<Node> _purpleFanPool;
    Ref<Node> _usingPurpleFans;
    TemplateRef _orangeFanTemplate;
    TemplateRef _yellowFanTemplate;
    TemplateRef _greenFanTemplate;
    TemplateRef _blueFanTemplate;
    TemplateRef _purpleFanTemplate;
};

} // namespace encore
