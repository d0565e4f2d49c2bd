/*
 * Creates fans per colour up front and lends them by moving nodes between two containers. Generate
 * fills the free containers, GetByPhase and GetRandom move a fan to the lent one, and ResetObjects
 * moves them back when the main scene restarts. With 5 fans of a colour and 2 borrowed, the free
 * container has 3 live children and the lent one 2. No separate counter exists, so code that
 * reparents a fan elsewhere takes it out of the pool's accounts.
 */
#include "game/finale/StageFanPool.h"

#include "engine/data/DataRegistry.h"
#include "engine/data/DataService.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/scene/Runtime.h"
#include "game/core/InGameEvents.h"

#include <array>

namespace encore {

// One colour's three fields, reached through member pointers so that the five colours share
// one code path. Index = popularity phase number (orange, yellow, green, blue, purple).
struct StageFanPool::Colour {
    // Member pointers name a field without naming an object, so one table serves any pool instance
    // through this->* or pool.*.
    int StageFanPool::*count;
    Ref<Node> StageFanPool::*freeFans;
    Ref<Node> StageFanPool::*lentFans;
    TemplateRef StageFanPool::*fanTemplate;
};

// The index is not checked here: callers must pass 0 to kPopularityPhaseCount - 1. Rows follow the
// phase numbers, so reordering either side alone would hand out the wrong colour.
const StageFanPool::Colour& StageFanPool::ColourOf(int index) {
    static const std::array<Colour, kPopularityPhaseCount> colours{{
        {&StageFanPool::_orangePoolCount, &StageFanPool::_orangeFanPool, &StageFanPool::_usingOrangeFans,
         &StageFanPool::_orangeFanTemplate},
        {&StageFanPool::_yellowPoolCount, &StageFanPool::_yellowFanPool, &StageFanPool::_usingYellowFans,
         &StageFanPool::_yellowFanTemplate},
        {&StageFanPool::_greenPoolCount, &StageFanPool::_greenFanPool, &StageFanPool::_usingGreenFans,
         &StageFanPool::_greenFanTemplate},
        {&StageFanPool::_bluePoolCount, &StageFanPool::_blueFanPool, &StageFanPool::_usingBlueFans,
         &StageFanPool::_blueFanTemplate},
        {&StageFanPool::_purplePoolCount, &StageFanPool::_purpleFanPool, &StageFanPool::_usingPurpleFans,
         &StageFanPool::_purpleFanTemplate},
    }};
    return colours[static_cast<std::size_t>(index)];
}

void StageFanPool::Register(DataRegistry& r) {
    r.Component<StageFanPool>("StageFanPool")
        .Field("_orangePoolCount", &StageFanPool::_orangePoolCount)
        .Field("_yellowPoolCount", &StageFanPool::_yellowPoolCount)
        .Field("_greenPoolCount", &StageFanPool::_greenPoolCount)
        .Field("_bluePoolCount", &StageFanPool::_bluePoolCount)
        .Field("_purplePoolCount", &StageFanPool::_purplePoolCount)
        .Field("_orangeFanPool", &StageFanPool::_orangeFanPool)
        .Field("_usingOrangeFans", &StageFanPool::_usingOrangeFans)
        .Field("_yellowFanPool", &StageFanPool::_yellowFanPool)
        .Field("_usingYellowFans", &StageFanPool::_usingYellowFans)
        .Field("_greenFanPool", &StageFanPool::_greenFanPool)
        .Field("_usingGreenFans", &StageFanPool::_usingGreenFans)
        .Field("_blueFanPool", &StageFanPool::_blueFanPool)
        .Field("_usingBlueFans", &StageFanPool::_usingBlueFans)
        .Field("_purpleFanPool", &StageFanPool::_purpleFanPool)
        .Field("_usingPurpleFans", &StageFanPool::_usingPurpleFans)
        .Field("_orangeFanTemplate", &StageFanPool::_orangeFanTemplate)
        .Field("_yellowFanTemplate", &StageFanPool::_yellowFanTemplate)
        .Field("_greenFanTemplate", &StageFanPool::_greenFanTemplate)
        .Field("_blueFanTemplate", &StageFanPool::_blueFanTemplate)
        .Field("_purpleFanTemplate", &StageFanPool::_purpleFanTemplate)
        .Validate([](const StageFanPool& pool, Validation& v) {
            // A negative count would be read as "create nothing"; say so instead.
            static constexpr std::array<const char*, kPopularityPhaseCount> names{
                "_orangePoolCount", "_yellowPoolCount", "_greenPoolCount", "_bluePoolCount", "_purplePoolCount"};
            for (int i = 0; i < kPopularityPhaseCount; ++i) {
                if (pool.*ColourOf(i).count < 0) v.Error(names[static_cast<std::size_t>(i)], "must not be negative");
            }
        });
}

void StageFanPool::OnCreate() {
    SingletonComponent<StageFanPool>::OnCreate();
    // The base OnCreate can leave this instance destroyed; it must then not subscribe, or it would
    // answer restart events as well.
    if (IsDestroyed() || GetNode().IsDestroyed()) return;
    InGameEvents::Subscribe(this);
}

void StageFanPool::OnDestroy() {
    InGameEvents::Dispose(this);
    SingletonComponent<StageFanPool>::OnDestroy();
}

void StageFanPool::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::RestartMainScene) ResetObjects();
}

// Existing fans are not counted or removed first, so a second call adds another full set.
void StageFanPool::Generate(std::function<void()> onComplete) {
    TemplateLibrary& templates = Runtime::Get().GetService<DataService>().Templates();
    for (int i = 0; i < kPopularityPhaseCount; ++i) {
        const Colour& colour = ColourOf(i);
        Node* container = (this->*colour.freeFans).Get();
        const TemplateRef& fanTemplate = this->*colour.fanTemplate;
        // A colour without a container or template is skipped, and the others are still created.
        if (!container || fanTemplate.Empty()) continue;
        for (int n = 0; n < this->*colour.count; ++n) {
            Node* fan = templates.Instantiate(fanTemplate, container);
            if (!fan) break; // the template is broken: logged once by the library
            fan->SetLocalPosition(Vec3(0.0f));
        }
    }
    // The callback runs before Generate returns, even when some colours produced no fans.
    if (onComplete) onComplete();
}

Node* StageFanPool::GetByPhase(PopularityPhase phase) {
    const int index = static_cast<int>(phase);
    // The range test comes before ColourOf because an enum value can hold a number that has no row
    // in the table.
    if (index < 0 || index >= kPopularityPhaseCount) return nullptr;
    const Colour& colour = ColourOf(index);
    Node* freeFans = (this->*colour.freeFans).Get();
    Node* lentFans = (this->*colour.lentFans).Get();
    if (!freeFans || !lentFans) return nullptr;
    for (std::size_t i = 0; i < freeFans->ChildCount(); ++i) {
        Node* fan = freeFans->Child(i);
        // Destroyed nodes can still appear among the children, so they are passed over here and in
        // the counts.
        if (fan->IsDestroyed()) continue;
        // This move is the whole act of lending. It also changes the child list being walked,
        // which is harmless because the loop ends right after it.
        fan->SetParent(lentFans, true);
        return fan;
    }
    return nullptr;
}

// The draw picks a colour, not a fan: a colour with 1 free fan is as likely as one with 50.
Node* StageFanPool::GetRandom() { return GetByPhase(static_cast<PopularityPhase>(Random::Range(0, kPopularityPhaseCount))); }

void StageFanPool::ResetObjects() {
    for (int i = 0; i < kPopularityPhaseCount; ++i) {
        const Colour& colour = ColourOf(i);
        Node* freeFans = (this->*colour.freeFans).Get();
        Node* lentFans = (this->*colour.lentFans).Get();
        if (!freeFans || !lentFans) continue;
        // Walking backwards keeps the remaining indices valid while children are moved out: 3 fans
        // are visited as 2, 1, 0. Going forwards would skip the one that slides into the freed
        // slot. An empty container ends the loop at once, without wrapping the unsigned index.
        for (std::size_t k = lentFans->ChildCount(); k-- > 0;) {
            Node* fan = lentFans->Child(k);
            if (fan->IsDestroyed()) continue;
            fan->SetParent(freeFans, true);
            // SetParent kept the world pose from the audience place; this clears the offset to the
            // container.
            fan->SetLocalPosition(Vec3(0.0f));
            // A fan whose group was never shown comes back hidden, so it is switched on again
            // here.
            fan->SetActive(true);
        }
    }
}

namespace {
// Counts by walking the children at each call, so the cost grows with the container; a null
// container counts as 0.
int LiveChildren(const Node* container) {
    if (!container) return 0;
    int n = 0;
    for (std::size_t i = 0; i < container->ChildCount(); ++i) n += container->Child(i)->IsDestroyed() ? 0 : 1;
    return n;
}
} // namespace

int StageFanPool::FreeCount(PopularityPhase phase) const {
    const int index = static_cast<int>(phase);
    if (index < 0 || index >= kPopularityPhaseCount) return 0;
    return LiveChildren((this->*ColourOf(index).freeFans).Get());
}

int StageFanPool::LentCount(PopularityPhase phase) const {
    const int index = static_cast<int>(phase);
    if (index < 0 || index >= kPopularityPhaseCount) return 0;
    return LiveChildren((this->*ColourOf(index).lentFans).Get());
}

} // namespace encore
