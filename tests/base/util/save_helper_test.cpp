/*
 * Checks that saved values come back from the shared store and from per-user stores, and what a
 * reader gets when an entry is absent, of another type or unreadable. Stores are kept apart by
 * name, and the shared one has a name of its own that also works as a user id. Reads do not throw
 * in these cases but fall back to the default.
 */
#include "base/util/save_helper.h"

#include <gmock/gmock.h>

#include "platform/assets/package.h"
#include "platform/store/save_store.h"
#include "support/console_test.h"
#include "support/package_maker.h"

namespace stage {
namespace {

class SaveHelperTest : public ConsoleTest {
protected:
    // Members are initialised before the constructor body runs, so maker is ready here although it
    // is declared below.
    SaveHelperTest() { Package::Mount(maker.Pack(), maker.dataFolder()); }
    PackageMaker maker;
};

TEST_F(SaveHelperTest, SharedAndUserStoresAreApartAndGiveDefaultsForWhatIsAbsent) {
    EXPECT_FLOAT_EQ(SaveHelper::GetFloat("soundVolume", 0.8f), 0.8f);
    EXPECT_FLOAT_EQ(SaveHelper::GetLocalFloat("u1", "soundVolume", 0.3f), 0.3f);
    EXPECT_EQ(SaveHelper::GetString("lang"), "");
    EXPECT_EQ(SaveHelper::GetInt("level"), 0);

    SaveHelper::Save("soundVolume", 0.25f);
    SaveHelper::Save("lang", "English");
    SaveHelper::SaveLocal("u1", "lang", "Arabic");
    EXPECT_FLOAT_EQ(SaveHelper::GetFloat("soundVolume"), 0.25f);
    // The default of -1 shows that a user store does not fall back to the shared value of 0.25.
    EXPECT_FLOAT_EQ(SaveHelper::GetLocalFloat("u1", "soundVolume", -1), -1);
    EXPECT_EQ(SaveHelper::GetString("lang"), "English");
    EXPECT_EQ(SaveHelper::GetLocalString("u1", "lang"), "Arabic");
    EXPECT_EQ(SaveHelper::GetLocalString("gess.es", "lang"), "English") << "the user id is the store's name";
}

TEST_F(SaveHelperTest, GetIntTruncatesAFloatEntryAndOtherMismatchesGiveTheDefault) {
    SaveHelper::Save("a", 2.9f);
    SaveHelper::Save("b", -2.9f);
    SaveHelper::Save("c", "7");
    // Truncation is towards zero, so -2.9 gives -2 and not -3.
    EXPECT_EQ(SaveHelper::GetInt("a"), 2);
    EXPECT_EQ(SaveHelper::GetInt("b"), -2);
    // The text "7" is not parsed as a number.
    EXPECT_EQ(SaveHelper::GetInt("c", 5), 5);
    EXPECT_FLOAT_EQ(SaveHelper::GetFloat("c", 1.5f), 1.5f);
    EXPECT_EQ(SaveHelper::GetString("a", "none"), "none");
    SaveHelper::SaveLocal("u", "n", 1e20f);
    // 1e20 is beyond int, and the result is held at the largest int.
    EXPECT_EQ(SaveHelper::GetLocalInt("u", "n"), 2147483647);
}

TEST_F(SaveHelperTest, ADamagedStoreIsLoggedAndStartsEmpty) {
    SaveHelper::Save("a", 1.0f);
    // Overwrites the text behind the shared store, so the next read has to cope with content it
    // cannot parse.
    PreferencesStore::Default().SetString("save:gess.es", "not a store");
    EXPECT_EQ(SaveHelper::GetFloat("a", 7), 7);
    ExpectErrors({"save store \"gess.es\" in "});
    SaveHelper::Save("a", 2.0f);
    EXPECT_EQ(SaveHelper::GetFloat("a"), 2.0f);
}

}  // namespace
}  // namespace stage
