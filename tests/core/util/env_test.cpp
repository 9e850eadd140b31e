/*
 * Checks how the settings are read from a mounted package, where the storage paths lie, and two
 * file helpers. The settings tests mount a package first, because Env::Instance() looks for its
 * asset there.
 */
#include "core/util/env.h"

#include <gmock/gmock.h>

#include "core/log/logcat.h"
#include "core/util/file_utility.h"
#include "platform/assets/package.h"
#include "support/console_test.h"
#include "support/package_maker.h"

namespace stage {
namespace {

using EnvTest = ConsoleTest;

TEST_F(EnvTest, ReadsTheSettingsAssetWithDefaultsForWhatItLeavesOut) {
    PackageMaker maker;
    maker.Add("resources/Internal/Env/env.json", R"({"TextFileRTRD": "Texts", "_isDebug": true})");
    Package::Mount(maker.Pack(), maker.dataFolder());
    Env* env = Env::Instance();
    ASSERT_NE(env, nullptr);
    // A successful read is kept: both calls give the same object.
    EXPECT_EQ(env, Env::Instance());
    EXPECT_EQ(env->TextFileRTRD, "Texts");
    EXPECT_EQ(env->LuaScriptRootDir, "LuaScript");
    EXPECT_EQ(env->UIAtlasPath, "UI/UIAtlas");

    Logcat::Dbg("seen while debugging");
    // The switch works at once, so the second message does not reach the log.
    env->SetIsDebug(false);
    Logcat::Dbg("silent");
    EXPECT_THAT(TakeInfos(), testing::ElementsAre("seen while debugging"));
}

TEST_F(EnvTest, MissingSettingsAssetIsReportedOnEveryRead) {
    PackageMaker maker;
    Package::Mount(maker.Pack(), maker.dataFolder());
    EXPECT_EQ(Env::Instance(), nullptr);
    // A failed read is not remembered, so the second call looks again and logs a second error.
    EXPECT_EQ(Env::Instance(), nullptr);
    ExpectErrors({"Env asset is not found!", "Env asset is not found!"});
}

TEST_F(EnvTest, StoragePathsLieInsideTheirFoldersAndDownloadsAreNeverPackaged) {
    PackageMaker maker;
    Package::Mount(maker.Pack(), maker.dataFolder());
    Env::ResDynamicPath::Init();
    EXPECT_EQ(Env::ResDynamicPath::streamPath(), StorageFolders::streamingAssetsPath() + "/");
    // The paths end in a slash, so that a file name can be appended directly.
    EXPECT_EQ(Env::ResDynamicPath::dataPath(), StorageFolders::persistentDataPath() + "/_Cache/");
    EXPECT_EQ(Env::ResDynamicPath::tmpPath(), StorageFolders::temporaryCachePath() + "/_Tmp/");
}

// At most one slash goes from each side of the joint: "a/" and "//b" become "a" and "/b", joined
// as "a//b". An empty part still gets the slash.
TEST(FileUtilityTest, JoinsWithOneForwardSlash) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"a\\b", "c", "a/b/c"}, {"a/", "/b", "a/b"}, {"a/", "//b", "a//b"}, {"", "a", "/a"}, {"a", "", "a/"},
    };
    for (const auto& [first, second, joined] : cases) EXPECT_EQ(FileUtility::Join(first, second), joined);
}

// Bytes are changed in groups of three; a remainder, such as the "d" of "abcd" or all of "ab",
// stays as it is.
TEST(FileUtilityTest, SampleDecryptTransformsWholeGroupsInPlace) {
    Bytes abc = "abc";
    EXPECT_EQ(&FileUtility::SampleDecrypt(abc), &abc);
    EXPECT_EQ(abc, Bytes("\x60\x01\x02", 3));
    Bytes four = "abcd";
    FileUtility::SampleDecrypt(four);
    // The literal is split because "\x02d" would be read as one escape with the value 0x2d.
    EXPECT_EQ(four, Bytes("\x60\x01\x02"
                          "d",
                          4));
    Bytes two = "ab";
    EXPECT_EQ(FileUtility::SampleDecrypt(two), "ab");
}

}  // namespace
}  // namespace stage
