// Door pairs: set-up by door type and item pair selection, the database rules, and passing a door.
#include "tests/game/course/CourseFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/TextMesh3D.h"
#include "game/course/BinaryDoor.h"
#include "game/course/BinaryDoorPair.h"

namespace encore::test {
namespace {

using nlohmann::json;

// Both entries of any database share the same two item templates, so only the titles reveal which
// entry a pair took. The tests compare titles for that reason.
json Entry(const std::string& pair, const std::string& good, const std::string& bad) {
    return {{"_pairType", pair}, {"_goodItemName", good}, {"_goodItemTemplate", "@TGoodThing"},
            {"_badItemName", bad}, {"_badItemTemplate", "@TBadThing"}};
}

// Two doors over a pair (tests/fixtures/course/DoorPair.json) with this door type and item pair
// selection and this item pair database.
json Pair(const std::string& selection, const std::string& itemSelection, const json& db) {
    // The pair component is reached by index, so it has to stay first in the fixture's component
    // list; its three fields are then overwritten in this copy.
    json pair = CourseJson("DoorPair");
    json& doors = pair["components"][0];
    doors["_doorTypeSelection"] = selection;
    doors["_itemPairSelection"] = itemSelection;
    doors["_itemPairDB"] = db;
    return pair;
}

// Each test writes the templates, starts the runtime and only then spawns pairs. Templates written
// after a spawn would come too late for it.
class DoorPairTest : public CourseFixture {
protected:
    void WriteAll() {
        WriteTemplate("TGoodThing", {{"components", json::array()}});
        WriteTemplate("TBadThing", {{"components", json::array()}});
        // "Streaming_Game" stands twice on purpose, with different titles. A lookup that stopped
        // at the first match would show "Old stream" and "Old game" on the doors.
        const json db = json::array({Entry("Streaming_Game", "Old stream", "Old game"),
                                     Entry("Advertise_JobChange", "Advert", "New job"),
                                     Entry("Streaming_Game", "Streaming", "Gaming")});
        for (const char* selection : {"Mystery", "LeftGood", "RightGood", "RandomGood"}) {
            WriteTemplate(std::string("TDoors") + selection, Pair(selection, "Fixed", db));
        }
        // The one entry here is for another pair than the fixture's fixed one, so the lookup finds
        // nothing.
        WriteTemplate("TDoorsNoEntry", Pair("LeftGood", "Fixed", json::array({Entry("LiveShow_Sleep", "Live", "Sleep")})));
        // An empty database is enough, because the test that uses this template reads only the
        // chosen pair and no titles or items.
        WriteTemplate("TDoorsRandom", Pair("RandomGood", "Random", json::array()));
    }

    // Reads the live scene on each call and stores no results, so the same Side can be asked
    // before and after a door is passed. The pointers are borrowed from the scene.
    struct Side {
        BinaryDoor* door;
        Node* node;
        bool good() const { return node->Find("Good")->ActiveSelf(); }
        bool bad() const { return node->Find("Bad")->ActiveSelf(); }
        bool mystery() const { return node->Find("Mystery")->ActiveSelf(); }
        std::string title() const { return door->DoorTitle()->text; }
        // Gives the name of the first living child under the anchor, or an empty string if there
        // is none. A destroyed node can still be in the child list, so the placeholder that an
        // item replaced must be skipped.
        std::string item() const {
            Node* anchor = door->ItemPosition();
            for (std::size_t i = 0; i < anchor->ChildCount(); ++i) {
                if (!anchor->Child(i)->IsDestroyed()) return anchor->Child(i)->Name();
            }
            return {};
        }
    };

    // Returns the left door first, then the right one, whichever is good.
    std::pair<Side, Side> Build(const std::string& name) {
        Node* root = Spawn(name);
        t.Frames(1); // set-up runs before the first frame
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty log.
        EXPECT_TRUE(t.logs.empty()) << t.logs.front();
        Node* left = root->Find("Left");
        Node* right = root->Find("Right");
        return {Side{left->GetComponent<BinaryDoor>(), left}, Side{right->GetComponent<BinaryDoor>(), right}};
    }
};

TEST_F(DoorPairTest, SetUpDressesBothDoorsByTheDoorTypeSelection) {
    WriteAll();
    Start();
    struct Case {
        const char* selection;
        int leftGood; // 1 left, 0 right, -1 either
        bool mysteryModels;
    };
    const Case cases[] = {{"LeftGood", 1, false}, {"RightGood", 0, false}, {"RandomGood", -1, false}, {"Mystery", -1, true}};
    for (const Case& c : cases) {
        // Each template is spawned six times, so the selections without a fixed side are likely to
        // be checked in both arrangements.
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(std::string(c.selection) + " round " + std::to_string(round));
            auto [left, right] = Build(std::string("TDoors") + c.selection);
            // The tag decides which side counts as good, and the checks below are phrased as good
            // and bad. That way they fit random pairs as well as fixed ones.
            const bool leftIsGood = left.node->CompareTag("GoodItem");
            if (c.leftGood >= 0) {
                EXPECT_EQ(leftIsGood, c.leftGood == 1);
            }
            const Side& good = leftIsGood ? left : right;
            const Side& bad = leftIsGood ? right : left;
            EXPECT_TRUE(good.node->CompareTag("GoodItem"));
            EXPECT_TRUE(bad.node->CompareTag("BadItem"));
            EXPECT_EQ(good.door->DoorType(), BinaryDoorType::Good);
            EXPECT_EQ(bad.door->DoorType(), BinaryDoorType::Bad);
            // The last database entry of the fixed pair wins; items show on mystery pairs too.
            EXPECT_EQ(good.title(), "Streaming");
            EXPECT_EQ(bad.title(), "Gaming");
            EXPECT_EQ(good.item(), "TGoodThing");
            EXPECT_EQ(bad.item(), "TBadThing");
            for (const Side* side : {&left, &right}) {
                // Comparing addresses works because good is a reference to left or right, not a
                // copy.
                const bool isGood = side == &good;
                EXPECT_EQ(side->mystery(), c.mysteryModels);
                EXPECT_EQ(side->good(), !c.mysteryModels && isGood);
                EXPECT_EQ(side->bad(), !c.mysteryModels && !isGood);
            }
        }
    }
}

TEST_F(DoorPairTest, RandomSidesComeOutBothWays) {
    WriteAll();
    Start();
    // The bounds ask for at least one result of each kind. With even, independent draws, 24 equal
    // results would come up about once in 8.4 million runs (2 in 2^24).
    int leftGood = 0;
    for (int i = 0; i < 24; ++i) leftGood += Build("TDoorsRandomGood").first.node->CompareTag("GoodItem") ? 1 : 0;
    EXPECT_GT(leftGood, 0);
    EXPECT_LT(leftGood, 24);
}

TEST_F(DoorPairTest, AMissingDatabaseEntrySetsTheModelsOnly) {
    WriteAll();
    Start();
    auto [left, right] = Build("TDoorsNoEntry");
    EXPECT_TRUE(left.good());
    EXPECT_TRUE(right.bad());
    // Tags, items and titles depend on the entry: without one the nodes stay untagged and the
    // anchor keeps its placeholder child, although the good and bad models are already switched.
    EXPECT_TRUE(left.node->CompareTag("Untagged"));
    EXPECT_TRUE(right.node->CompareTag("Untagged"));
    EXPECT_EQ(left.item(), "Placeholder");
    EXPECT_EQ(left.title(), "");
}

TEST_F(DoorPairTest, PairsSetUpInTheSameMillisecondDrawTheSameItemPair) {
    WriteAll();
    Start();
    // Both pairs are spawned before the single frame, so they are set up in that same frame. Two
    // calls of Build would put a frame between them.
    Node* a = Spawn("TDoorsRandom");
    Node* b = Spawn("TDoorsRandom");
    t.Frames(1);
    EXPECT_EQ(a->GetComponent<BinaryDoorPair>()->ChosenItemPair(), b->GetComponent<BinaryDoorPair>()->ChosenItemPair());
}

TEST_F(DoorPairTest, PassingADoorClosesThePairAndKeepsTheBurstInPlace) {
    WriteAll();
    Start();
    auto [left, right] = Build("TDoorsLeftGood");
    // Taken before the door is passed, because the burst then leaves the door and could no longer
    // be found under it.
    ParticleSystem* burst = left.node->Find("GoodFx")->GetComponent<ParticleSystem>();
    EXPECT_EQ(left.door->PopularityValue(), 5);
    EXPECT_EQ(right.door->PopularityValue(), 7);
    left.door->OnPicked();
    EXPECT_FALSE(left.door->ItemPosition()->ActiveSelf());
    EXPECT_EQ(Count("EnteredGoodDoor"), 1);
    EXPECT_EQ(Count("EnteredBadDoor"), 0);
    // No parent means the burst was detached, so the door's shrinking to zero cannot scale it
    // away; its own scale is still 1 at the end.
    EXPECT_EQ(burst->GetNode().Parent(), nullptr);
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_FALSE(left.door->Trigger()->Enabled());
    EXPECT_FALSE(right.door->Trigger()->Enabled()); // wired OnEnterDoor
    t.Seconds(0.4);
    EXPECT_NEAR(left.node->LocalScale().x, 0.0f, 1e-4f);
    EXPECT_NEAR(right.node->LocalScale().x, 0.0f, 1e-4f);
    EXPECT_NEAR(burst->GetNode().LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(DoorPairTest, ADoorWithoutListenersLeavesTheOtherDoorOpen) {
    WriteAll();
    Start();
    auto [left, right] = Build("TDoorsRightGood");
    // Removes the wired calls, including the one that closes the other door. What still happens
    // below is the picked door's own work.
    left.door->OnEnter._calls.clear();
    left.door->OnPicked();
    EXPECT_EQ(Count("EnteredBadDoor"), 1);
    EXPECT_FALSE(left.door->Trigger()->Enabled());
    EXPECT_TRUE(right.door->Trigger()->Enabled());
    t.Seconds(0.4);
    EXPECT_NEAR(right.node->LocalScale().x, 1.0f, 1e-4f);
}

} // namespace
} // namespace encore::test
