/*
 * Mounts packages made by PackageMaker and checks what can be reached through them: the project
 * description, resources by path, streaming files and the storage folders. A mount takes the
 * package and a data folder, and the storage paths are read after it. The failing mounts use files
 * written by hand into the data folder, and their errors must name the file at fault. The last
 * test has Mount repair a data folder in which a file stands where a folder belongs.
 */
#include "platform/assets/package.h"

#include <gmock/gmock.h>

#include "platform/archive/zip_archive.h"
#include "platform/assets/text_asset.h"
#include "platform/util/file.h"
#include "platform/util/scramble.h"
#include "support/console_test.h"
#include "support/package_maker.h"

namespace stage {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

class PackageTest : public ConsoleTest {
protected:
    PackageMaker maker;
};

TEST_F(PackageTest, ResourcesAreFoundByPathWithoutExtensions) {
    maker.Add("project.json", R"({"name": "main"})")
        .Add("resources/Internal/Env/env.json", R"({"_isDebug": false})")
        .Add("resources/VersionTag.txt", R"({"version": 5})")
        .Add("resources/Internal/g.txt", "[Game]\nusd=key\n")
        .Add("resources/x.txt.txt", "double");
    Package::Mount(maker.Pack(), maker.dataFolder());

    EXPECT_EQ(Package::project().At("name").AsString(), "main");
    const auto env = Resources::Load<TextAsset>("Internal/Env/env");
    ASSERT_TRUE(env);
    EXPECT_EQ(env->name(), "env");
    EXPECT_EQ(env->text(), R"({"_isDebug": false})");
    // `env` still holds the asset, so a second load must give the same object instead of another
    // copy.
    EXPECT_EQ(Resources::Load("Internal/Env/env"), env);  // shared while held
    EXPECT_EQ(Resources::Load<TextAsset>("x")->text(), "double");
    // A folder is not a resource, and a path with its extension finds nothing; both give null, not
    // an error.
    EXPECT_EQ(Resources::Load("Internal/Env"), nullptr);
    EXPECT_EQ(Resources::Load("Internal/Env/env.json"), nullptr);

    // The two that the client unscrambles itself are shipped scrambled; the rest as they are.
    EXPECT_EQ(Unscramble(Resources::Load<TextAsset>("VersionTag")->bytes()), R"({"version": 5})");
    EXPECT_EQ(Unscramble(Resources::Load<TextAsset>("Internal/g")->bytes()), "[Game]\nusd=key\n");
}

TEST_F(PackageTest, StreamingFilesAreReadStraightFromThePackage) {
    // No project.json is added, though Mount refuses a package without one, so Pack supplies it.
    Package::Mount(maker.Add("bundles/ui/a.json", "{}").Pack(), maker.dataFolder());

    const std::string streaming = StorageFolders::streamingAssetsPath();
    EXPECT_EQ(streaming, "jar:file://" + Package::path().string() + "!/assets");
    // "ui" has no file of its own, only a.json below it, and still counts as existing.
    EXPECT_TRUE(LocationExists(streaming + "/ui"));
    EXPECT_FALSE(LocationExists(streaming + "/none"));
    // The test did not add abd.json; packing makes it, scrambled, with an entry for the bundle
    // "ui".
    EXPECT_EQ(Unscramble(ReadLocation(streaming + "/abd.json")), R"({"ui":[]})");
    EXPECT_THAT([&] { ReadLocation(streaming + "/none"); },
                ThrowsMessage<AssetError>(AllOf(HasSubstr("game.pkg"), HasSubstr("\"assets/none\""))));

    const auto persistent = std::filesystem::path(StorageFolders::persistentDataPath());
    EXPECT_EQ(persistent, std::filesystem::absolute(maker.dataFolder() / "persistent"));
    EXPECT_TRUE(std::filesystem::is_directory(StorageFolders::temporaryCachePath()));
    WriteFile(persistent / "_Cache/ui", "downloaded");
    // ReadLocation also takes plain file paths, so callers can read packaged and downloaded data
    // the same way.
    EXPECT_EQ(ReadLocation((persistent / "_Cache/ui").string()), "downloaded");
}

TEST_F(PackageTest, BadPackagesGiveOneErrorNamingFileAndPlace) {
    const auto mount = [&](const std::filesystem::path& package) { Package::Mount(package, maker.dataFolder()); };
    EXPECT_THAT([&] { mount(maker.dataFolder() / "none.pkg"); },
                ThrowsMessage<AssetError>(HasSubstr("none.pkg: there is no such file")));

    // Half of a zip has lost the directory at its end, so cutting this gives a file that starts
    // well but cannot be opened.
    const Bytes good = ReadFile(maker.Pack());
    // Returns the path so that it can be mounted in the same expression; the name given here is
    // what the error must show.
    const auto written = [&](std::string_view name, std::string_view bytes) {
        WriteFile(maker.dataFolder() / name, bytes);
        return maker.dataFolder() / name;
    };
    EXPECT_THAT([&] { mount(written("cut.pkg", good.substr(0, good.size() / 2))); },
                ThrowsMessage<AssetError>(HasSubstr("cut.pkg: not a readable zip archive")));
    EXPECT_THAT([&] { mount(written("text.pkg", "just text")); },
                ThrowsMessage<AssetError>(HasSubstr("text.pkg: not a readable zip archive")));

    ZipWriter writer;
    writer.Add("resources/a.txt", "a");
    // The archive itself is readable; what is refused is the lack of project.json.
    EXPECT_THAT([&] { mount(written("bare.pkg", writer.Finish())); },
                ThrowsMessage<AssetError>(HasSubstr("bare.pkg: there is no project.json")));
    writer.Add("project.json", "{\n  \"firstScene\": \n");
    EXPECT_THAT([&] { mount(written("broken.pkg", writer.Finish())); },
                ThrowsMessage<AssetError>(AllOf(HasSubstr("broken.pkg: project.json:"), HasSubstr("line 3"))));
    // None of the failed attempts may leave a package half mounted.
    EXPECT_FALSE(Package::isMounted());
}

TEST_F(PackageTest, AStorageFolderThatAFileTookThePlaceOfIsKeptAsideAndMadeAnew) {
    const auto data = maker.dataFolder();
    std::filesystem::create_directories(data);
    // Written before the mount, which needs a folder of this name for its cache.
    WriteFile(data / "cache", "not a folder");
    Package::Mount(maker.Pack(), data);
    ExpectErrors({"cache is not a folder; kept as cache.damaged"});
    EXPECT_TRUE(std::filesystem::is_directory(data / "cache"));
    // The file in the way is renamed, not deleted, so its content survives.
    EXPECT_EQ(ReadFile(data / "cache.damaged"), "not a folder");
}

}  // namespace
}  // namespace stage
