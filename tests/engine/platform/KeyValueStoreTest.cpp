/*
 * Runs the JSON record store against real files in a temporary folder, covering saves, backups,
 * damaged records, refused keys and the folder claim. StoreFixture points the runtime's
 * DataDirectory at that folder, so what the store does can be checked by reading or planting files
 * beside it. A key maps to a few file names: SaveData.json holds the record, .bak the version
 * before it, .tmp is the temporary name, and .damaged-N marks copies put aside. The closing tests
 * turn to DataDirectory itself: which folders Set accepts and what the platform default works out
 * to.
 */
#include "engine/platform/DataDirectory.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/KeyValueStoreDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace encore {
namespace {

using nlohmann::json;

// The store reference is initialised from the runtime, so t has to stay declared above it: members
// are built in declaration order.
struct StoreFixture {
    test::TestRuntime t;
    test::TempFolder folder;
    KeyValueStore& store = t.runtime.GetService<KeyValueStore>();

    // Has to run before the first store call, or records would go to whatever folder the runtime
    // chose by itself.
    StoreFixture() { t.runtime.GetService<DataDirectory>().Set(folder.path.string()); }

    // Searches the lines logged since the runtime started, so a match may come from an earlier
    // step of the same test.
    bool LogContains(const std::string& text) const {
        for (const std::string& line : t.logs)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST(KeyValueStore, RecordsRoundTripThroughTheDataFolder) {
    StoreFixture f;
    const json record = {{"StoredCoin", 120}, {"PlayerName", "Ünïcode ♪"}, {"List", {1, 2, 3}}};
    EXPECT_FALSE(f.store.HasKey("SaveData"));
    // A key with no record yields the caller's defaults.
    EXPECT_EQ(f.store.Load("SaveData", json::object()), json::object());

    ASSERT_TRUE(f.store.Save("SaveData", record));
    EXPECT_TRUE(f.folder.Has("SaveData.json"));
    EXPECT_TRUE(f.store.HasKey("SaveData"));
    EXPECT_EQ(f.store.Load("SaveData", json::object()), record);

    // A second runtime (a new process) reads what the first one wrote.
    test::TestRuntime other;
    other.runtime.GetService<DataDirectory>().Set(f.folder.path.string());
    EXPECT_EQ(other.runtime.GetService<KeyValueStore>().Load("SaveData", json::object()), record);
}

TEST(KeyValueStore, SaveKeepsThePreviousVersionAsBackupAndLeavesNoTemporaryFile) {
    StoreFixture f;
    ASSERT_TRUE(f.store.Save("SaveData", {{"StoredCoin", 1}}));
    // The trace is 1, then 2, then 3: the second save moves 1 to the backup and the third replaces
    // it with 2, so only one older version is kept.
    EXPECT_FALSE(f.folder.Has("SaveData.json.bak")); // nothing to back up on the first save
    ASSERT_TRUE(f.store.Save("SaveData", {{"StoredCoin", 2}}));
    ASSERT_TRUE(f.store.Save("SaveData", {{"StoredCoin", 3}}));

    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma inside them would split the macro's arguments.
    EXPECT_EQ(json::parse(f.folder.Read("SaveData.json")), (json{{"StoredCoin", 3}}));
    EXPECT_EQ(json::parse(f.folder.Read("SaveData.json.bak")), (json{{"StoredCoin", 2}}));
    // Two files means the record and its backup; a leftover .tmp would make it three.
    EXPECT_EQ(f.folder.Count(), 2);
}

TEST(KeyValueStore, DamagedRecordFallsBackToTheBackupAndIsKeptAside) {
    struct Case {
        const char* what;
        std::string text;
    };
    // The last text is valid JSON but an array, and it must be treated like the unreadable ones.
    const Case cases[] = {
        {"truncated", R"({"StoredCoin": 3, "Pla)"},
        {"empty", ""},
        {"garbage", "\x01\x02not json at all\xff"},
        {"wrong type", R"([1, 2, 3])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case makes the numbering of damaged copies start at 1 again.
        StoreFixture f;
        ASSERT_TRUE(f.store.Save("SaveData", {{"StoredCoin", 2}}));
        ASSERT_TRUE(f.store.Save("SaveData", {{"StoredCoin", 3}}));
        f.folder.Write("SaveData.json", c.text);

        // The saves left 3 as the record and 2 as the backup, so with the record overwritten the
        // answer is 2, one save behind, not the defaults.
        EXPECT_EQ(f.store.Load("SaveData", json::object()), (json{{"StoredCoin", 2}}));
        EXPECT_EQ(f.folder.Read("SaveData.json.damaged-1"), c.text);
        // The load moves the damaged file away instead of copying it, so the save of 4 below finds
        // nothing to rotate and the backup stays at 2.
        EXPECT_FALSE(f.folder.Has("SaveData.json"));
        EXPECT_TRUE(f.LogContains("SaveData.json is damaged"));

        // The next save writes a new record and keeps the good backup (not the damaged file).
        ASSERT_TRUE(f.store.Save("SaveData", {{"StoredCoin", 4}}));
        EXPECT_EQ(json::parse(f.folder.Read("SaveData.json.bak")), (json{{"StoredCoin", 2}}));
        EXPECT_EQ(f.store.Load("SaveData", json::object()), (json{{"StoredCoin", 4}}));
    }
}

// Copies are numbered per file name: damaged-1 is taken for the record, so it gets damaged-2,
// while the backup starts its own series at 1.
TEST(KeyValueStore, DamagedRecordAndBackupGiveDefaultsWithoutOverwritingEarlierDamagedCopies) {
    StoreFixture f;
    f.folder.Write("SaveData.json.damaged-1", "older evidence");
    f.folder.Write("SaveData.json", "{broken");
    f.folder.Write("SaveData.json.bak", "{also broken");

    const json defaults = {{"StoredCoin", 0}};
    EXPECT_EQ(f.store.Load("SaveData", defaults), defaults);
    EXPECT_EQ(f.folder.Read("SaveData.json.damaged-1"), "older evidence");
    EXPECT_EQ(f.folder.Read("SaveData.json.damaged-2"), "{broken");
    EXPECT_EQ(f.folder.Read("SaveData.json.bak.damaged-1"), "{also broken");
    EXPECT_TRUE(f.LogContains("using the defaults"));
    // Saving again starts afresh; the damaged copies stay.
    ASSERT_TRUE(f.store.Save("SaveData", {{"StoredCoin", 5}}));
    EXPECT_EQ(f.store.Load("SaveData", defaults), (json{{"StoredCoin", 5}}));
    // Four files are the three damaged copies and the new record. There is no backup, because both
    // earlier versions had been moved aside.
    EXPECT_EQ(f.folder.Count(), 4);
}

TEST(KeyValueStore, ARecordKeptAsideForItsFaultsNeverBecomesTheBackup) {
    // A record whose fields the game could not use (coins stored as text): the game loads
    // defaults for them, so the record it saves next must not push the good backup out.
    StoreFixture f;
    f.folder.Write("SaveData.json.bak", R"({"StoredCoin": 3598})");
    f.folder.Write("SaveData.json", R"({"StoredCoin": "3598"})");
    // The store hands back the text value unchanged: it checks that the record can be read, not
    // what its fields hold. Judging them is left to the caller, who then calls KeepAside.
    EXPECT_EQ(f.store.Load("SaveData", json::object()), (json{{"StoredCoin", "3598"}}));
    f.store.KeepAside("SaveData");
    EXPECT_EQ(f.folder.Read("SaveData.json.damaged-1"), R"({"StoredCoin": "3598"})");
    ASSERT_TRUE(f.store.Save("SaveData", {{"StoredCoin", 0}}));
    // Without KeepAside this save would have rotated the text record into the backup and lost
    // 3598.
    EXPECT_EQ(json::parse(f.folder.Read("SaveData.json.bak")), (json{{"StoredCoin", 3598}}));
    EXPECT_EQ(f.folder.Read("SaveData.json.damaged-1"), R"({"StoredCoin": "3598"})");
    // Saves after that rotate as usual.
    ASSERT_TRUE(f.store.Save("SaveData", {{"StoredCoin", 1}}));
    EXPECT_EQ(json::parse(f.folder.Read("SaveData.json.bak")), (json{{"StoredCoin", 0}}));
}

TEST(KeyValueStore, WritesAreCompactAndARecordTooLargeToReadBackIsRefused) {
    StoreFixture f;
    // Deep records stay well under the read limit: no indentation grows with depth.
    json deep = 1;
    // Each turn wraps the value in one more array, so the number ends up under 200 levels.
    for (int i = 0; i < 200; ++i) deep = json::array({deep});
    ASSERT_TRUE(f.store.Save("SaveData", {{"Deep", deep}}));
    // The first newline found is also the last character, so the whole record sits on one line.
    EXPECT_EQ(f.folder.Read("SaveData.json").find('\n'), f.folder.Read("SaveData.json").size() - 1);
    EXPECT_EQ(f.store.Load("SaveData", json::object())["Deep"], deep);

    const std::string before = f.folder.Read("SaveData.json");
    // The blob alone fills the limit; the braces, key and quotes add 11 bytes and push the record
    // over it.
    const json huge = {{"Blob", std::string(KeyValueStoreDesktop::kMaxRecordBytes, 'x')}};
    EXPECT_FALSE(f.store.Save("SaveData", huge));
    EXPECT_TRUE(f.LogContains("over the 16 MiB a record may hold; the stored one is kept"));
    // A refused save must leave the stored record byte for byte as it was, with no temporary file
    // behind.
    EXPECT_EQ(f.folder.Read("SaveData.json"), before);
    EXPECT_FALSE(f.folder.Has("SaveData.json.tmp"));
}

TEST(KeyValueStore, HostileFilesInTheDataFolderNeverCrashOrRedirectAWrite) {
    struct Case {
        const char* what;
        std::function<void(test::TempFolder&)> plant;
    };
    // Each plant function runs after the good backup is written. Opening a pipe for reading
    // normally blocks until a writer appears, so that case also checks that a load does not hang.
    // The link sits at the temporary name, where an ordinary open for writing would follow it and
    // change the target.
    const Case cases[] = {
        {"a number past a double", [](test::TempFolder& d) { d.Write("SaveData.json", R"({"StoredCoin": 1e400})"); }},
        {"nesting 100000 deep",
         [](test::TempFolder& d) { d.Write("SaveData.json", "{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}"); }},
        {"bad UTF-8", [](test::TempFolder& d) { d.Write("SaveData.json", "{\"PlayerName\": \"\xff\xfe\"}"); }},
        {"a folder", [](test::TempFolder& d) { std::filesystem::create_directory(d.path / "SaveData.json"); }},
        {"a pipe", [](test::TempFolder& d) { ::mkfifo((d.path / "SaveData.json").c_str(), 0600); }},
        {"a link to elsewhere", [](test::TempFolder& d) {
             d.Write("elsewhere", "{}");
             std::filesystem::create_symlink(d.path / "elsewhere", d.path / "SaveData.json.tmp");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreFixture f;
        f.folder.Write("SaveData.json.bak", R"({"StoredCoin": 7})");
        c.plant(f.folder);
        const json loaded = f.store.Load("SaveData", json::object());
        // Either the backup or the defaults will do here; what counts is that the load returns and
        // that the save after it works.
        EXPECT_TRUE(loaded == (json{{"StoredCoin", 7}}) || loaded == json::object()) << loaded.dump();
        // In the folder case this needs the planted entry out of the way first, since a rename
        // cannot put a file over a directory.
        ASSERT_TRUE(f.store.Save("SaveData", {{"StoredCoin", 8}}));
        EXPECT_EQ(f.store.Load("SaveData", json::object()), (json{{"StoredCoin", 8}}));
        if (f.folder.Has("elsewhere")) {
            EXPECT_EQ(f.folder.Read("elsewhere"), "{}"); // the planted link was not written through
        }
    }
}

TEST(KeyValueStore, DamagedCopiesAreBoundedAndTheOldestGoFirst) {
    StoreFixture f;
    // Each round damages the record anew and loads it, which puts one more copy aside: round 0
    // makes damaged-1 and round 19 makes damaged-20.
    for (int i = 0; i < 20; ++i) {
        f.folder.Write("SaveData.json", "{broken " + std::to_string(i));
        f.store.Load("SaveData", json::object());
    }
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(f.folder.path))
        copies += entry.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_EQ(copies, static_cast<int>(KeyValueStoreDesktop::kMaxDamagedCopies));
    // Numbers keep rising after old copies are deleted, so the highest number is the newest. With
    // 20 present and 12 gone, at most eight copies can remain, which ties this check to the value
    // of kMaxDamagedCopies.
    EXPECT_EQ(f.folder.Read("SaveData.json.damaged-20"), "{broken 19");
    EXPECT_FALSE(f.folder.Has("SaveData.json.damaged-12"));
}

TEST(KeyValueStore, ASecondClaimOnTheFolderIsRefusedAsInUse) {
    StoreFixture f;
    std::string problem;
    // The fixture's store stays alive to the end of the test, so its claim is still held when the
    // second one is tried.
    ASSERT_TRUE(f.store.Claim(problem)) << problem;
    // Another process: its own store on the same folder. flock locks belong to the open file,
    // so a second open in this process stands in for it.
    KeyValueStoreDesktop other(f.folder.path);
    EXPECT_FALSE(other.Claim(problem));
    EXPECT_NE(problem.find("is in use by another Encore process"), std::string::npos) << problem;
}

TEST(KeyValueStore, MissingRecordWithBackupReadsTheBackup) {
    // A crash between keeping the backup and renaming the new record in place.
    StoreFixture f;
    f.folder.Write("SaveData.json.bak", R"({"StoredCoin": 7})");
    // HasKey has to agree with Load: a backup alone counts as a stored record.
    EXPECT_TRUE(f.store.HasKey("SaveData"));
    EXPECT_EQ(f.store.Load("SaveData", json::object()), (json{{"StoredCoin", 7}}));
}

TEST(KeyValueStore, DeleteKeyForgetsTheRecordAndItsBackup) {
    StoreFixture f;
    ASSERT_TRUE(f.store.Save("SaveData", {{"StoredCoin", 1}}));
    // The second save creates a backup. If DeleteKey removed only the record, the load below would
    // return 1 from that backup instead of the default 0.
    ASSERT_TRUE(f.store.Save("SaveData", {{"StoredCoin", 2}}));
    ASSERT_TRUE(f.store.Save("Other", {{"x", 1}}));
    EXPECT_TRUE(f.store.DeleteKey("SaveData"));
    EXPECT_FALSE(f.store.HasKey("SaveData"));
    EXPECT_EQ(f.store.Load("SaveData", json{{"StoredCoin", 0}}), (json{{"StoredCoin", 0}}));
    EXPECT_TRUE(f.store.HasKey("Other"));
    // Deleting a key that was never stored counts as success; a refused key, by contrast, returns
    // false.
    EXPECT_TRUE(f.store.DeleteKey("NeverStored"));
}

TEST(KeyValueStore, KeysThatCouldChangeThePathAreRefused) {
    // Joining an absolute path to a folder with std::filesystem drops the folder, so a leading
    // slash matters as much as the dots do.
    const char* bad[] = {"", "../SaveData", "a/b", "a\\b", "..", ".hidden", "a..b", "/etc/passwd",
                         "key with space", "tab\tkey"};
    for (const char* key : bad) {
        SCOPED_TRACE(key);
        StoreFixture f;
        EXPECT_FALSE(KeyValueStore::IsValidKey(key));
        EXPECT_FALSE(f.store.Save(key, {{"x", 1}}));
        EXPECT_FALSE(f.store.HasKey(key));
        EXPECT_FALSE(f.store.DeleteKey(key));
        EXPECT_EQ(f.store.Load(key, json{{"d", 1}}), (json{{"d", 1}}));
        EXPECT_TRUE(f.LogContains("refused for key"));
        EXPECT_EQ(f.folder.Count(), 0);
        // This is where "../SaveData" would land, one level above the folder that Count looks at.
        EXPECT_FALSE(std::filesystem::exists(f.folder.path.parent_path() / "SaveData.json"));
    }
    // Length is limited too: 101 harmless letters are refused.
    EXPECT_FALSE(KeyValueStore::IsValidKey(std::string(101, 'a')));
    for (const char* good : {"SaveData", "PresetSaveData", "a-b_c.d", "v2"}) EXPECT_TRUE(KeyValueStore::IsValidKey(good));
}

TEST(KeyValueStore, SaveIntoAFolderThatCannotBeCreatedFailsAndSaysSo) {
    StoreFixture f;
    f.folder.Write("file", "x");
    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // the user's permissions are, even for root.
    KeyValueStoreDesktop backend(f.folder.path / "file" / "sub");
    EXPECT_FALSE(backend.Write("SaveData", json::object()));
    EXPECT_TRUE(f.LogContains("cannot create the data folder"));
}

TEST(DataDirectory, SetRefusesPathsNoSaveCouldBeWrittenIn) {
    StoreFixture f;
    f.folder.Write("file", "x");
    const struct {
        std::string folder;
        bool accepted;
    } cases[] = {
        {(f.folder.path / "new" / "nested").string(), true}, // created on the first write
        {f.folder.path.string(), true},
        {(f.folder.path / "file").string(), false},
        {(f.folder.path / "file" / "sub").string(), false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        DataDirectory& directory = f.t.runtime.GetService<DataDirectory>();
        // Read again for each row because accepted rows change it: a refusal must keep the last
        // accepted folder, not the fixture's first one.
        const std::filesystem::path before = directory.Path();
        std::string error;
        EXPECT_EQ(directory.Set(c.folder, &error), c.accepted) << error;
        EXPECT_EQ(error.empty(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(directory.Path(), before) << "a refused value leaves the folder as it was";
        }
    }
}

TEST(DataDirectory, DefaultFollowsTheUserDataFolderRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An empty or relative XDG_DATA_HOME is passed over in favour of HOME; with neither usable the
    // path is empty and an error is set.
    const Case cases[] = {
        {"/xdg", "/home/u", "/xdg/encore"},
        {"", "/home/u", "/home/u/.local/share/encore"},
        {"relative/ignored", "/home/u", "/home/u/.local/share/encore"},
        {"", "", ""},
    };
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // The values are copied because setenv may invalidate what getenv returned. Afterwards the old
    // pointers are only compared with null, to tell an unset variable from an empty one.
    const std::string xdgBefore = savedXdg ? savedXdg : "";
    const std::string homeBefore = savedHome ? savedHome : "";
    for (const Case& c : cases) {
        ::setenv("XDG_DATA_HOME", c.xdg, 1);
        ::setenv("HOME", c.home, 1);
        std::string error;
        // The checks in this loop must not be ASSERT macros, which would return early and leave
        // the changed environment to later tests.
        EXPECT_EQ(DataDirectory::PlatformDefault(&error).string(), c.expected);
        EXPECT_EQ(error.empty(), std::string(c.expected) != "");
    }
    savedXdg ? ::setenv("XDG_DATA_HOME", xdgBefore.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    savedHome ? ::setenv("HOME", homeBefore.c_str(), 1) : ::unsetenv("HOME");
}

} // namespace
} // namespace encore
