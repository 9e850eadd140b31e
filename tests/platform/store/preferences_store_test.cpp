/*
 * Checks that preferences written through one store are read back by another opened on the same
 * file, also after an interrupted write or damage to the file. Each setter is expected to reach
 * the disk by itself, which is why a temporary store is enough to write or to check a value. Tests
 * that expect a logged error collect it with TakeErrors.
 */
#include "platform/store/preferences_store.h"

#include <gmock/gmock.h>

#include "platform/util/file.h"
#include "support/console_test.h"
#include "support/temp_folder.h"

namespace stage {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

// file is built from folder, so folder must stay declared first. Nothing exists at that path until
// a test writes to it.
class PreferencesStoreTest : public ConsoleTest {
protected:
    TempFolder folder;
    std::filesystem::path file = folder / "preferences.json";
};

TEST_F(PreferencesStoreTest, TypedValuesSurviveAReopen) {
    {
        // The braces end the first store before the second opens, so the values can only come from
        // the file.
        PreferencesStore store(file);
        store.SetInt("count", -7);
        store.SetFloat("volume", 0.1f);
        // JSON has no number for infinity, so the store needs a form of its own to bring it back.
        store.SetFloat("far", INFINITY);
        store.SetString("name", "名前");
        store.SetString("gone", "soon");
        store.Delete("gone");
    }
    const PreferencesStore store(file);
    EXPECT_EQ(store.GetInt("count"), -7);
    EXPECT_EQ(store.GetFloat("volume"), 0.1f);
    EXPECT_EQ(store.GetFloat("far"), INFINITY);
    EXPECT_EQ(store.GetString("name"), "名前");
    EXPECT_FALSE(store.Has("gone"));
    EXPECT_EQ(store.GetInt("none", 3), 3);
    EXPECT_EQ(store.GetInt("volume", 3), 3);  // a value of another type is no value of this one
    EXPECT_EQ(store.GetString("count", "x"), "x");
    // Other users of the system get no rights at all to the file.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::others_all,
              std::filesystem::perms::none);
}

TEST_F(PreferencesStoreTest, AKillBeforeTheRenameLeavesTheOldContent) {
    PreferencesStore(file).SetInt("level", 1);
    // The += works on a copy of the path, so file itself keeps its name. The half-written draft
    // must be ignored on opening and must not block the next save.
    WriteFile(std::filesystem::path(file) += ".new", "{\"level\": {\"in");  // what a kill mid-write leaves
    PreferencesStore store(file);
    EXPECT_EQ(store.GetInt("level"), 1);
    store.SetInt("level", 2);
    EXPECT_EQ(PreferencesStore(file).GetInt("level"), 2);
}

TEST_F(PreferencesStoreTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    // Each entry puts something unreadable at the file's path. The second is valid JSON whose
    // value doesn't fit its type, so parsing alone isn't a sufficient check.
    const std::vector<std::pair<const char*, std::function<void()>>> damages = {
        {"a torn write", [&] { WriteFile(file, "{\"level\": {\"in"); }},
        {"a value of no type", [&] { WriteFile(file, "{\"level\": {\"int\": \"one\"}}"); }},
        {"garbage", [&] { WriteFile(file, std::string("\xff\x00\x13", 3)); }},
        {"a folder", [&] { std::filesystem::create_directories(file / "inside"); }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        // The round before left a working file here. Without removing it, the folder case would
        // fail to create a directory below a regular file.
        std::filesystem::remove_all(file);
        damage();
        PreferencesStore store(file);
        // Exactly one error is expected, and it must name both the file and the place of the copy.
        EXPECT_THAT(TakeErrors(),
                    ElementsAre(AllOf(HasSubstr("preferences.json"), HasSubstr("kept as preferences.json.damaged"))));
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(file) += ".damaged"));
        EXPECT_EQ(store.GetInt("level", -1), -1);
        // Saving must work again at the same path, even where a folder stood before.
        store.SetInt("level", 2);
        EXPECT_EQ(PreferencesStore(file).GetInt("level"), 2);
    }
}

}  // namespace
}  // namespace stage
