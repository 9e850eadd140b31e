/*
 * Packs bundles into a game package, mounts it, and checks how AssetBundle opens, loads,
 * references and unloads assets. The fixture collects files in a PackageMaker, and Mount packs and
 * mounts them, so a test adds its files first. Other bundles are written straight to the download
 * folder, where they take precedence over packaged ones. A probe asset kind resolves its
 * references while loading, which exposes how bundles find each other's assets. Asynchronous loads
 * are driven by hand through NextFrame.
 */
#include "platform/assets/asset_bundle.h"

#include <gmock/gmock.h>

#include "platform/assets/package.h"
#include "platform/assets/text_asset.h"
#include "platform/engine/clock.h"
#include "platform/engine/completions.h"
#include "platform/util/json.h"
#include "support/console_test.h"
#include "support/package_maker.h"

namespace stage {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

/// A JSON asset that resolves every {"bundle", "asset"} of its "refs" as it loads.
struct ProbeAsset : Asset {
    std::vector<AssetPtr> refs;
    std::string place;
};

// Throws out of the load if the JSON lacks "refs" or a reference cannot be resolved, so a probe
// that was returned has its references filled in, in file order.
AssetPtr LoadProbe(const AssetSource& source) {
    auto probe = std::make_shared<ProbeAsset>();
    probe->place = source.place;
    const Json json = Json::Parse(source.bytes);
    for (const Json& ref : json.At("refs").AsArray()) {
        // An empty bundle name stands for the bundle being loaded.
        probe->refs.push_back(source.resolve(ref.At("bundle").AsString(), ref.At("asset").AsString()));
    }
    return probe;
}

// Registered during static initialisation, before any test runs. A file such as "Hero.probe.json"
// is loaded by this kind.
const AssetKindRegistration probeKind("probe", LoadProbe);

class AssetBundleTest : public ConsoleTest {
protected:
    void Mount() { Package::Mount(maker.Pack(), maker.dataFolder()); }
    // The clock moves on first, so that completions asked for in the previous frame are due when
    // Run looks at them.
    static void NextFrame() {
        Clock::BeginFrame();
        Completions::Run();
    }
    // Where a downloaded bundle of this key lies. The tests call it after Mount, which sets up the
    // storage folders for the data folder in use.
    std::filesystem::path Downloaded(std::string_view key) {
        return std::filesystem::path(StorageFolders::persistentDataPath()) / "_Cache" / key;
    }

    PackageMaker maker;
};

TEST_F(AssetBundleTest, LoadsNamedAssetsOnceUntilUnloaded) {
    maker
        .Add("bundles/ui/hero/Hero.probe.json", R"({"refs": [{"bundle": "", "asset": "Notes"},
                                                              {"bundle": "common", "asset": "Shared"}]})")
        .Add("bundles/ui/hero/Notes.txt", "notes")
        .Add("bundles/common/Shared.json", "{}");
    Mount();
    // "common" has to be open before Hero is loaded, since a reference into a closed bundle fails
    // the load.
    const auto common = AssetBundle::Open("common");
    const auto hero = AssetBundle::Open("ui/hero");
    EXPECT_EQ(AssetBundle::Find("ui/hero"), hero);
    // Names come without kind or extension: "Hero.probe.json" is listed as "Hero".
    EXPECT_THAT(hero->AssetNames(), ElementsAre("Hero", "Notes"));

    const auto probe = hero->LoadAsset<ProbeAsset>("Hero");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->name(), "Hero");
    // Files added under "bundles/" lie under "assets/" in the package, and the place names both
    // the package and the file inside it.
    EXPECT_THAT(probe->place, HasSubstr("game.pkg!/assets/ui/hero/Hero.probe.json"));
    // Pointers are compared, not contents: a reference and a later LoadAsset must give the same
    // object.
    EXPECT_EQ(probe->refs[0], hero->LoadAsset("Notes"));
    EXPECT_EQ(probe->refs[1], common->LoadAsset("Shared"));
    // The full file name finds the same asset, and an unknown name gives null instead of throwing.
    EXPECT_EQ(hero->LoadAsset("Hero.probe.json"), probe);
    EXPECT_EQ(hero->LoadAsset("Missing"), nullptr);

    hero->Unload();
    EXPECT_FALSE(hero->isOpen());
    EXPECT_EQ(AssetBundle::Find("ui/hero"), nullptr);
    // A closed bundle answers null even for an asset it had loaded before.
    EXPECT_EQ(hero->LoadAsset("Hero"), nullptr);
    EXPECT_EQ(probe->refs[0]->name(), "Notes");  // what is held outlives the bundle
    const auto again = AssetBundle::Open("ui/hero");
    // The old probe is still held here, so its address cannot have been reused, and a different
    // pointer proves a fresh load.
    EXPECT_NE(again->LoadAsset("Hero"), probe);
}

TEST_F(AssetBundleTest, AReferenceToAClosedBundleOrMissingAssetFailsTheLoadByName) {
    maker.Add("bundles/ui/Hero.probe.json", R"({"refs": [{"bundle": "common", "asset": "Shared"}]})")
        .Add("bundles/common/Shared.json", "{}");
    Mount();
    const auto ui = AssetBundle::Open("ui");
    // The error names both the asset being loaded and the bundle it needed.
    EXPECT_THAT([&] { ui->LoadAsset("Hero"); },
                ThrowsMessage<AssetError>(AllOf(HasSubstr("ui/Hero.probe.json"), HasSubstr("\"common\" is not open"))));
    const auto common = AssetBundle::Open("common");
    // The earlier failure leaves nothing behind: once "common" is open, the same call succeeds.
    EXPECT_TRUE(ui->LoadAsset("Hero"));

    // The packer refuses such a bundle; a downloaded one may still be wrong.
    ZipWriter writer;
    // The reference leaves the bundle name empty, yet the error must give the real name, "lost".
    writer.Add("Lost.probe.json", R"({"refs": [{"bundle": "", "asset": "Nothing"}]})");
    WriteFile(Downloaded("lost"), writer.Finish());
    EXPECT_THAT([&] { AssetBundle::Open("lost")->LoadAsset("Lost"); },
                ThrowsMessage<AssetError>(HasSubstr("no asset \"Nothing\" in bundle \"lost\"")));
}

TEST_F(AssetBundleTest, AsynchronousLoadsFinishInALaterFrame) {
    maker.Add("bundles/ui/Notes.txt", "notes");
    Mount();
    const auto ui = AssetBundle::Open("ui");
    const auto load = ui->LoadAssetAsync("Notes");
    const auto missing = ui->LoadAssetAsync("Missing");
    bool isCalled = false;
    load->OnDone([&] { isCalled = true; });
    Completions::Run();  // the completions of the frame that asked
    // Running completions in the same frame must not finish the load, so callers have time to
    // attach OnDone.
    EXPECT_FALSE(load->isDone());
    NextFrame();
    EXPECT_TRUE(isCalled);
    EXPECT_EQ(AssetCast<TextAsset>(load->asset())->text(), "notes");
    EXPECT_TRUE(load->error().empty());
    // A missing asset still completes the request; the failure is told by a null asset and the
    // error text, not by an exception.
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->asset(), nullptr);
    EXPECT_THAT(missing->error(), HasSubstr("no asset \"Missing\""));

    // Unloading between the request and its frame must not leave the request hanging: it ends with
    // no asset and an error.
    const auto late = ui->LoadAssetAsync("Notes");
    ui->Unload();
    NextFrame();
    EXPECT_EQ(late->asset(), nullptr);
    EXPECT_THAT(late->error(), HasSubstr("unloaded"));
}

TEST_F(AssetBundleTest, ScenesAreGivenToTheSceneKindWithTheirBytes) {
    AssetKinds::Register("scene", [](const AssetSource&) { return std::make_shared<Asset>(); });
    maker.Add("bundles/scenes/Battle.scene.json", R"({"nodes": []})").Add("bundles/scenes/Notes.txt", "");
    Mount();
    std::vector<std::string> given;
    // Registering the kind again replaces the loader above, so `given` records only what is loaded
    // after the mount.
    AssetKinds::Register("scene", [&](const AssetSource& source) {
        given.push_back(source.bytes);
        return std::make_shared<Asset>();
    });
    const auto scenes = AssetBundle::Open("scenes");
    EXPECT_EQ(scenes->LoadScene("Battle")->name(), "Battle");
    // "Notes" exists in the bundle but is a text, and LoadScene gives null for anything that is
    // not a scene.
    EXPECT_EQ(scenes->LoadScene("Notes"), nullptr);
    const auto load = scenes->LoadSceneAsync("Battle");
    NextFrame();
    EXPECT_EQ(load->asset(), scenes->LoadScene("Battle"));
    // Battle was asked for three times, and the first result was not held by the test; one
    // recorded load shows that the bundle keeps it.
    EXPECT_THAT(given, ElementsAre(R"({"nodes": []})"));
}

TEST_F(AssetBundleTest, ADownloadedBundleWinsAndADamagedOneIsNamed) {
    maker.Add("bundles/ui/Notes.txt", "packaged");
    Mount();
    ZipWriter writer;
    // Stored uncompressed so that the text can be found and overwritten in the archive's bytes
    // below.
    writer.Add("Notes.txt", "downloaded", {.compress = false});
    const Bytes downloaded = writer.Finish();
    WriteFile(Downloaded("ui"), downloaded);
    auto ui = AssetBundle::Open("ui");
    EXPECT_EQ(ui->location(), Downloaded("ui").string());
    EXPECT_EQ(ui->LoadAsset<TextAsset>("Notes")->text(), "downloaded");
    // A key can be open once at a time, hence the Unload before every later Open of "ui".
    EXPECT_THAT([&] { AssetBundle::Open("ui"); }, ThrowsMessage<AssetError>(HasSubstr("open already")));
    ui->Unload();

    Bytes flipped = downloaded;
    // The replacement has the same 10 characters, so all offsets in the archive still hold. Open
    // therefore succeeds and the load is what fails.
    flipped.replace(flipped.find("downloaded"), 10, "DOWNLOADED");  // its CRC no longer fits
    WriteFile(Downloaded("ui"), flipped);
    ui = AssetBundle::Open("ui");
    EXPECT_THAT([&] { ui->LoadAsset("Notes"); },
                ThrowsMessage<AssetError>(AllOf(HasSubstr("_Cache/ui"), HasSubstr("\"Notes.txt\" is damaged"))));
    ui->Unload();

    // The package still holds a good "ui", but a broken download is reported rather than passed
    // over.
    WriteFile(Downloaded("ui"), downloaded.substr(0, downloaded.size() - 7));
    EXPECT_THAT([&] { AssetBundle::Open("ui"); },
                ThrowsMessage<AssetError>(AllOf(HasSubstr("_Cache/ui"), HasSubstr("not a readable zip"))));
    // Empty keys, keys that climb with ".." and absolute paths are refused as keys, whether or not
    // a file lies there.
    for (const char* key : {"", "../persistent/_Cache/ui", "/etc/passwd", "ui/../../x"}) {
        EXPECT_THAT([&] { AssetBundle::Open(key); }, ThrowsMessage<AssetError>(HasSubstr("is not a bundle key")));
    }
    // A well-formed key found nowhere is reported with its place in the package.
    EXPECT_THAT([&] { AssetBundle::Open("none"); },
                ThrowsMessage<AssetError>(AllOf(HasSubstr("game.pkg"), HasSubstr("\"assets/none\""))));
}

}  // namespace
}  // namespace stage
