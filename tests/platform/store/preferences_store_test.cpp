#include "platform/store/preferences_store.h"

#include <gmock/gmock.h>

#include "platform/util/file.h"
#include "support/temp_folder.h"

namespace stage {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

class PreferencesStoreTest : public testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path file = folder / "preferences.json";
};

TEST_F(PreferencesStoreTest, TypedValuesSurviveAReopen) {
    {
        PreferencesStore store(file);
        store.SetInt("count", -7);
        store.SetFloat("volume", 0.1f);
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
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::others_all,
              std::filesystem::perms::none);
}

TEST_F(PreferencesStoreTest, AKillBeforeTheRenameLeavesTheOldContent) {
    PreferencesStore(file).SetInt("level", 1);
    WriteFile(std::filesystem::path(file) += ".new", "{\"level\": {\"in");  // what a kill mid-write leaves
    PreferencesStore store(file);
    EXPECT_EQ(store.GetInt("level"), 1);
    store.SetInt("level", 2);
    EXPECT_EQ(PreferencesStore(file).GetInt("level"), 2);
}

TEST_F(PreferencesStoreTest, ADamagedFileRaisesAndIsKeptUntilErased) {
    const Bytes damaged = "{\"level\": {\"int\": \"one\"}}";
    WriteFile(file, damaged);
    PreferencesStore store(file);
    EXPECT_THAT([&] { store.GetInt("level"); },
                ThrowsMessage<StoreError>(HasSubstr("preferences.json: damaged at \"level\"")));
    EXPECT_THROW(store.SetInt("level", 2), StoreError);
    EXPECT_THROW(store.Delete("level"), StoreError);
    EXPECT_EQ(ReadFile(file), damaged);

    store.DeleteAll();
    store.SetInt("level", 2);
    EXPECT_EQ(PreferencesStore(file).GetInt("level"), 2);
}

}  // namespace
}  // namespace stage
