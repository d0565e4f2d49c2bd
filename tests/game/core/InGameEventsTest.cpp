/*
 * Exercises the event bus that carries enumeration values to listeners, with one channel per
 * enumeration type. Trigger delivers synchronously, so a listener that triggers from its own
 * callback starts a nested delivery that finishes before the outer one moves on. The recording
 * listeners write what they hear into a journal or vector, and the tests compare that with the
 * exact expected order. Subscriptions live in the bus and not in the fixture, so they would
 * outlast a test; the listeners therefore dispose themselves in their destructors, and the fixture
 * checks for leftovers. The last test covers the enumerations' numbers and names without using the
 * bus.
 */
#include "game/core/InGameEvents.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace encore {
namespace {

using Journal = std::vector<std::string>;

// A listener of the game channel that writes "label:Event" and runs an optional reaction.
class Recorder final : public IEventSubscribable<GameEventType> {
public:
    Recorder(std::string label, Journal& journal) : _label(std::move(label)), _journal(journal) {}
    // Leaves the bus before the memory goes. A test may already have disposed the listener,
    // because disposing one that is not registered does nothing.
    ~Recorder() override { InGameEvents::Dispose(this); }
    void OnTriggerEvent(GameEventType e) override {
        // Written before the reaction runs, so the entries of a nested event follow the entry that
        // caused them.
        _journal.push_back(_label + ":" + std::string(ToString(e)));
        if (react) react(e);
    }
    std::function<void(GameEventType)> react;

private:
    std::string _label;
    // Held by reference, so the journal must outlive the recorder. The fixture owns it, and a
    // test's local recorders are destroyed before the fixture is.
    Journal& _journal;
};

class InGameEventsTest : public ::testing::Test {
protected:
    // Runs after the test body has returned and its local listeners have been destroyed, so a
    // nonzero count means a destructor did not unsubscribe.
    void TearDown() override {
        EXPECT_EQ(InGameEvents::ListenerCount<GameEventType>(), 0u) << "a test left a listener behind";
        EXPECT_EQ(InGameEvents::ListenerCount<SystemEventType>(), 0u);
    }
    Journal journal;
};

TEST_F(InGameEventsTest, NestedEventsAreDeliveredDepthFirstInSubscriptionOrder) {
    // The spawn point answers StageLoaded with PlayerSpawned, the camera rig answers
    // PlayerSpawned with SuccessCameraInit; the debug view only listens.
    Recorder spawnPoint("spawn", journal);
    Recorder cameraRig("rig", journal);
    Recorder debugView("view", journal);
    spawnPoint.react = [](GameEventType e) {
        if (e == GameEventType::StageLoaded) InGameEvents::Trigger(GameEventType::PlayerSpawned);
    };
    cameraRig.react = [](GameEventType e) {
        if (e == GameEventType::PlayerSpawned) InGameEvents::Trigger(GameEventType::SuccessCameraInit);
    };
    InGameEvents::Subscribe(&spawnPoint);
    InGameEvents::Subscribe(&cameraRig);
    InGameEvents::Subscribe(&debugView);

    InGameEvents::Trigger(GameEventType::StageLoaded);

    // Three events times three listeners give nine entries. Raising PlayerSpawned inside spawn's
    // callback suspends StageLoaded, so rig hears PlayerSpawned, and even SuccessCameraInit,
    // before StageLoaded. Each delivery then resumes at the listener after the one that
    // interrupted it: view gets PlayerSpawned, then rig and view get StageLoaded.
    EXPECT_EQ(journal, (Journal{
                           "spawn:StageLoaded",
                           "spawn:PlayerSpawned",
                           "rig:PlayerSpawned",
                           "spawn:SuccessCameraInit",
                           "rig:SuccessCameraInit",
                           "view:SuccessCameraInit",
                           "view:PlayerSpawned",
                           "rig:StageLoaded",
                           "view:StageLoaded",
                       }));
}

TEST_F(InGameEventsTest, DisposedListenersHearNothingAndUnknownDisposalsAreIgnored) {
    Recorder a("a", journal);
    Recorder b("b", journal);
    Recorder never("never", journal);
    InGameEvents::Dispose(&never); // not registered: nothing happens
    InGameEvents::Subscribe(&a);
    InGameEvents::Subscribe(&b);
    InGameEvents::Dispose(&a);
    InGameEvents::Trigger(GameEventType::CoinPicked);
    InGameEvents::Dispose(&b);
    InGameEvents::Trigger(GameEventType::StartRVCompleted); // nobody listens: dropped
    EXPECT_EQ(journal, (Journal{"b:CoinPicked"}));
}

TEST_F(InGameEventsTest, DisposeDuringDeliverySkipsTheRemovedListenersOfThatDelivery) {
    auto first = std::make_unique<Recorder>("first", journal);
    auto second = std::make_unique<Recorder>("second", journal);
    auto third = std::make_unique<Recorder>("third", journal);
    Recorder* secondRaw = second.get();
    // The first listener removes itself and frees the second one, which has not heard the
    // value yet; the delivery in progress must go on to the third without touching it.
    first->react = [&](GameEventType) {
        // Only takes the listener off the bus. The object itself must stay alive here, because the
        // lambda being executed is stored in its react member.
        InGameEvents::Dispose(first.get());
        // The destructor calls Dispose, so the bus drops the pointer while the outer delivery
        // still has second ahead of it.
        second.reset();
    };
    InGameEvents::Subscribe(first.get());
    InGameEvents::Subscribe(secondRaw);
    InGameEvents::Subscribe(third.get());

    InGameEvents::Trigger(GameEventType::PlayerDeath);
    // A second event shows that the removals last beyond the delivery in which they happened: only
    // third is left to hear it.
    InGameEvents::Trigger(GameEventType::LevelStart);

    EXPECT_EQ(journal, (Journal{"first:PlayerDeath", "third:PlayerDeath", "third:LevelStart"}));
    first.reset();
    third.reset();
}

TEST_F(InGameEventsTest, SubscribeDuringDeliveryJoinsFromTheNextDeliveryAndKeepsOuterIntact) {
    Recorder outer1("o1", journal);
    Recorder outer2("o2", journal);
    std::vector<std::unique_ptr<Recorder>> late;
    // On StageLoaded the first listener subscribes three new ones, then raises a nested value
    // that sees them (it starts after they subscribed) and walks a larger list than the outer.
    outer1.react = [&](GameEventType e) {
        // The nested BiomeChanged comes back to this listener too. Without the guard it would
        // subscribe three more and trigger again without end.
        if (e != GameEventType::StageLoaded) return;
        for (int i = 0; i < 3; ++i) {
            // The vector may reallocate as it grows, but that moves only the owning pointers. The
            // recorders stay where they are, so the addresses given to the bus remain valid.
            late.push_back(std::make_unique<Recorder>("late" + std::to_string(i), journal));
            InGameEvents::Subscribe(late.back().get());
        }
        InGameEvents::Trigger(GameEventType::BiomeChanged);
    };
    InGameEvents::Subscribe(&outer1);
    InGameEvents::Subscribe(&outer2);

    InGameEvents::Trigger(GameEventType::StageLoaded);

    // The nested delivery reaches all five listeners, while the resumed outer one continues with
    // o2 alone: 1 + 5 + 1 = 7 entries. No late listener hears StageLoaded.
    EXPECT_EQ(journal, (Journal{"o1:StageLoaded", "o1:BiomeChanged", "o2:BiomeChanged", "late0:BiomeChanged",
                                "late1:BiomeChanged", "late2:BiomeChanged", "o2:StageLoaded"}));
}

// The window handlers listen to two channels at once.
class TwoChannelListener final : public IEventSubscribable<GameEventType>, public IEventSubscribable<SystemEventType> {
public:
    ~TwoChannelListener() override { InGameEvents::Dispose(this); }
    void OnTriggerEvent(GameEventType e) override { game.push_back(static_cast<int>(e)); }
    void OnTriggerEvent(SystemEventType e) override { system.push_back(static_cast<int>(e)); }
    std::vector<int> game;
    std::vector<int> system;
};

TEST_F(InGameEventsTest, AListenerOfTwoChannelsHearsEachValueOnlyOnItsOwnChannel) {
    TwoChannelListener listener;
    IEventSubscribable<GameEventType>* asGameListener = &listener; // any static type works
    InGameEvents::Subscribe(asGameListener);
    // Subscribing through the game interface alone has also registered the object on the system
    // channel.
    EXPECT_TRUE(InGameEvents::IsSubscribed<SystemEventType>(&listener));
    EXPECT_EQ(InGameEvents::ListenerCount<InputEventType>(), 0u);

    // Both values are number 0: the channel is chosen by the enumeration, not the number.
    InGameEvents::Trigger(SystemEventType::RuntimeDebugEnabled);
    InGameEvents::Trigger(GameEventType::StageLoaded);
    InGameEvents::Trigger(InputEventType::BeginTouch);
    EXPECT_EQ(listener.system, (std::vector<int>{0}));
    EXPECT_EQ(listener.game, (std::vector<int>{0}));

    // One call removes the listener from both channels, mirroring the subscription.
    InGameEvents::Dispose(&listener);
    EXPECT_FALSE(InGameEvents::IsSubscribed<GameEventType>(&listener));
    EXPECT_FALSE(InGameEvents::IsSubscribed<SystemEventType>(&listener));
}

TEST_F(InGameEventsTest, ObserverSeesEveryRaisedValueWithChannelAndName) {
    Journal lines;
    // The observer captures a local by reference, so the previous one is kept and must be put back
    // before this test returns.
    auto previous = InGameEvents::SetObserver([&](std::string_view channel, std::string_view event, std::int32_t value) {
        lines.push_back(std::string(channel) + "/" + std::string(event) + "/" + std::to_string(value));
    });
    Recorder spawn("spawn", journal);
    spawn.react = [](GameEventType e) {
        if (e == GameEventType::StageLoaded) InGameEvents::Trigger(GameEventType::PlayerSpawned);
    };
    InGameEvents::Subscribe(&spawn);

    InGameEvents::Trigger(GameEventType::StageLoaded);
    InGameEvents::Trigger(DebugEventType::NeedsDefaultValues); // no listener, still observed
    InGameEvents::Trigger(static_cast<AdsEventType>(7));       // outside the enumeration

    InGameEvents::SetObserver(std::move(previous));
    // StageLoaded comes before the PlayerSpawned it causes, so the observer is told before the
    // listeners are. The value 7 has no name, which leaves the middle part of the last line empty.
    EXPECT_EQ(lines, (Journal{"GameEventType/StageLoaded/0", "GameEventType/PlayerSpawned/1",
                              "DebugEventType/NeedsDefaultValues/5", "AdsEventType//7"}));
}

// Counts what it hears and answers StageLoaded with a nested PlayerSpawned; no strings, so
// any allocation measured comes from the bus.
class Counter final : public IEventSubscribable<GameEventType> {
public:
    ~Counter() override { InGameEvents::Dispose(this); }
    void OnTriggerEvent(GameEventType e) override {
        ++count;
        // Answering only StageLoaded stops the nesting at the second level.
        if (e == GameEventType::StageLoaded) InGameEvents::Trigger(GameEventType::PlayerSpawned);
    }
    int count = 0;
};

TEST_F(InGameEventsTest, SteadyStateNestedDeliveryAllocatesNothing) {
    std::vector<std::unique_ptr<Counter>> listeners;
    for (int i = 0; i < 8; ++i) {
        listeners.push_back(std::make_unique<Counter>());
        InGameEvents::Subscribe(listeners.back().get());
    }
    InGameEvents::Trigger(GameEventType::StageLoaded); // warms the per-depth buffers
    // Read after the listeners are created and the first round has run, so setup allocations are
    // not counted.
    const auto before = test::AllocationCount();
    // With the warm-up this makes 101 rounds. In each, a listener hears one StageLoaded and eight
    // PlayerSpawned, so its count ends at 909.
    for (int i = 0; i < 100; ++i) InGameEvents::Trigger(GameEventType::StageLoaded);
    EXPECT_EQ(test::AllocationCount(), before);
    // Each StageLoaded reaches 8 listeners, each of which raises a PlayerSpawned heard by 8.
    EXPECT_EQ(listeners[7]->count, 101 * (1 + 8));
}

TEST(EventTypeNames, EveryValueHasItsNumberAndNameAndParsesBack) {
    struct Case {
        GameEventType value;
        int number;
        std::string_view name;
    };
    const Case cases[] = {
        {GameEventType::StageLoaded, 0, "StageLoaded"},
        {GameEventType::RestartMainScene, 7, "RestartMainScene"},
        {GameEventType::StartRVCompleted, 11, "StartRVCompleted"},
        {GameEventType::GuitarSkinLoaded, 18, "GuitarSkinLoaded"},
        {GameEventType::PopularityValueChanged, 21, "PopularityValueChanged"},
        {GameEventType::PopularityPhaseDown, 26, "PopularityPhaseDown"},
        {GameEventType::ReachStageFinishPos, 32, "ReachStageFinishPos"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.value), c.number);
        EXPECT_EQ(ToString(c.value), c.name);
    }
    // One more than the last value, ReachStageFinishPos at 32, so 33 and -1 below are the nearest
    // numbers outside the range and have empty names.
    EXPECT_EQ(kGameEventTypeCount, 33);
    EXPECT_EQ(ToString(static_cast<GameEventType>(33)), "");
    EXPECT_EQ(ToString(static_cast<GameEventType>(-1)), "");

    // The sample only supplies the enumeration type. The loop relies on values running from 0 to
    // count - 1 without gaps.
    auto roundTrips = [](auto sample, int count) {
        using E = decltype(sample);
        for (int i = 0; i < count; ++i) {
            E parsed{};
            // A failed assertion leaves only this lambda, so the remaining enumerations are still
            // checked.
            ASSERT_TRUE(TryParse(ToString(static_cast<E>(i)), parsed)) << i;
            EXPECT_EQ(static_cast<int>(parsed), i);
        }
        E untouched = static_cast<E>(0);
        EXPECT_FALSE(TryParse("NoSuchEvent", untouched));
    };
    roundTrips(GameEventType{}, kGameEventTypeCount);
    roundTrips(SystemEventType{}, kSystemEventTypeCount);
    roundTrips(InputEventType{}, kInputEventTypeCount);
    roundTrips(AdsEventType{}, kAdsEventTypeCount);
    roundTrips(DebugEventType{}, kDebugEventTypeCount);
    EXPECT_EQ(ToString(AdsEventType::RewardedAdUnavailable), "RewardedAdUnavailable");
    EXPECT_EQ(static_cast<int>(DebugEventType::NeedsDefaultValues), 5);
    EXPECT_EQ(static_cast<int>(InputEventType::EndTouch), 1);
}

} // namespace
} // namespace encore
