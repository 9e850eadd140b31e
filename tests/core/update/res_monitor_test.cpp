#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>

#include "../res/res_test_fixture.h"
#include "core/update/res_pack_installer.h"
#include "core/util/env.h"
#include "core/util/routine_utility.h"
#include "platform/archive/zip_archive.h"
#include "platform/crypto/signature.h"
#include "platform/store/save_store.h"
#include "platform/util/format.h"
#include "support/http_server.h"
#include "support/signed_updates.h"

namespace stage {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr const char* BASE = "/StageAssets/game/Android/res/Release/";

struct Pack {
    int version, resCode, resFlag;
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;
    /// Served and signed in place of the zip of `files`.
    std::string zip = {};
};

// A pack's zip, its entries under the password that the list entry gives.
std::string Zip(const Pack& pack, std::string password = "") {
    if (!pack.zip.empty()) return pack.zip;
    if (password.empty()) password = GetPackPassword({pack.version, pack.resCode, pack.name, pack.resFlag, 0});
    ZipWriter writer;
    for (const auto& [name, bytes] : pack.files) {
        writer.Add(name, bytes, {.encryption = ZipEncryption::Aes256, .password = password});
    }
    return writer.Finish();
}

// Starts the update; `ended` turns true when it has ended.
void StartUpdate(bool& ended) {
    ended = false;
    RoutineUtility::RunRoutine([](bool& ended) -> Routine {
        co_await ResMonitor::InitEnv();
        ended = true;
    }(ended));
}

class ResUpdateTest : public ResTest {
protected:
    ResUpdateTest() {
        maker.Add("resources/VersionTag.txt",
                  Format(R"({{"version": 5, "resVersion": 12, "httpsAddress": "{0}", "resDir": "res",
                             "packageName": "game", "buildTime": 777}})",
                         server.address()));
        updates.AddKey(maker);
        Mount();
        Env::Instance()->SetIsDebug(false);  // as the start-up leaves it
        ResMonitor::OnResStateChanged([this](ResUpdateState state) { states.push_back(state); });
    }

    // Serves the packs and their list, signed as the packer signs them; the list's text.
    std::string List(const std::vector<Pack>& packs) {
        std::string json = "[";
        for (const Pack& pack : packs) {
            const std::string zip = Zip(pack);
            json += Format(R"({0}{{"version": {1}, "resCode": {2}, "resName": "{3}", "resFlag": {4}, "fileSize": {5}, )"
                           R"("sha256": "{6}"}})",
                           json.size() > 1 ? "," : "", pack.version, pack.resCode, pack.name, pack.resFlag, zip.size(),
                           Sha256Hex(zip));
            server.Serve(std::string(BASE) + "/" + pack.name, zip);
        }
        updates.ServeList(server, BASE, json + "]");
        return json + "]";
    }
    // Runs the update to its end.
    void Update() {
        Start();
        Finish();
    }
    void Start() { StartUpdate(ended); }
    void Finish() {
        for (int frame = 0; frame < 500 && !ended; ++frame) Advance(1);
        ASSERT_TRUE(ended) << "the update did not end";
    }
    static std::string Downloaded(const std::string& name) {
        const fs::path path = fs::path(Env::ResDynamicPath::dataPath()) / name;
        return fs::exists(path) ? ReadFile(path) : "(none)";
    }

    TestHttpServer server;
    SignedUpdates updates;
    std::vector<ResUpdateState> states;
    bool ended = false;
};

using S = ResUpdateState;

TEST_F(ResUpdateTest, AFirstLaunchFetchesTheDuePacksInListOrderOnceConfirmed) {
    List({
        {4, 99, 0, "old.zip", {{"a.txt", "old"}}},
        {5, 12, 0, "same.zip", {{"a.txt", "same"}}},
        {5, 13, 0, "p13.zip", {{"a.txt", "13"}, {"dir/b.txt", "b"}, {"empty/", ""}}},
        {6, 20, 2, "debug.zip", {{"a.txt", "debug"}}},
        {6, 14, 0, "p14.zip", {{"a.txt", "14"}}},
    });
    std::vector<int64_t> totals;
    ResMonitor::OnShowUpdateConfirmDialog([&](int64_t total) {
        EXPECT_EQ(states.back(), S::Res_WaitConfirm);
        totals.push_back(total);
    });
    Start();
    Advance(10);
    EXPECT_EQ(ResMonitor::resUpdateState(), S::Res_WaitConfirm);
    ResMonitor::ResumeUpdateRes();
    Finish();
    EXPECT_THAT(states, ElementsAre(S::Res_InitEnv, S::Res_CheckVersion, S::Res_CheckResCode, S::Res_WaitConfirm,
                                    S::Res_DownLoad, S::Res_Complete));
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0],
              static_cast<int64_t>(Zip({5, 13, 0, "", {{"a.txt", "13"}, {"dir/b.txt", "b"}, {"empty/", ""}}}).size() +
                                   Zip({6, 14, 0, "", {{"a.txt", "14"}}}).size()));
    EXPECT_EQ(Downloaded("a.txt"), "14");
    EXPECT_EQ(Downloaded("dir/b.txt"), "b");
    EXPECT_TRUE(fs::is_directory(fs::path(Env::ResDynamicPath::dataPath()) / "empty"));
    EXPECT_EQ(ResMonitor::resCode(), 14);
    EXPECT_EQ(SaveStore::Default().LoadInt("res_code", 0), 14);
    EXPECT_EQ(SaveStore::Default().LoadInt("app_build_time", 0), 777);
    EXPECT_THAT(TakeInfos(), testing::Contains(HasSubstr("launchType:Fitst, version:5, resCode:12")));
}

TEST_F(ResUpdateTest, ADueForcedPackEndsTheUpdateBeforeAnythingIsFetched) {
    List({{5, 13, 0, "p13.zip", {{"a.txt", "13"}}}, {7, 1, 4, "force.zip", {{"a.txt", "f"}}}});
    Update();
    EXPECT_EQ(states.back(), S::Res_ForceUpdate);
    EXPECT_EQ(server.requests(), 2) << "the list and its signature";
    EXPECT_EQ(Downloaded("a.txt"), "(none)");
}

TEST_F(ResUpdateTest, ABadListOrPackEndsTheUpdateAndLeavesNoPartOfThePack) {
    struct Case {
        const char* name;
        std::function<void()> serve;
        ResUpdateState end;
        const char* error;
    };
    const Pack good{5, 13, 0, "p13.zip", {{"a.txt", "13"}}};
    const Pack next{5, 14, 0, "p14.zip", {{"a.txt", "14"}}};
    // A pack that the team signed as it is.
    const auto withPack = [&](std::string zip) {
        return [this, next, zip] { List({{5, 13, 0, "p13.zip", {}, zip}, next}); };
    };
    const std::vector<Case> cases = {
        {"no list", [] {}, S::Res_Complete, "GetResList Error-->StatusCode：404"},
        {"list not JSON", [this] { updates.ServeList(server, BASE, "[{"); }, S::Res_Complete,
         "res_list.json is refused: "},
        {"pack missing",
         [this, good] {
             List({good});
             server.Serve(std::string(BASE) + "/p13.zip", "", 404);
         },
         S::Res_DownLoad, "Download p13.zip failed"},
        {"damaged", withPack(Zip(good).substr(0, 40)), S::Res_DownLoad, "cannot be unpacked"},
        {"wrong password", withPack(Zip(good, "1.2.3")), S::Res_DownLoad, "cannot be unpacked"},
        {"damaged after a good entry", withPack(Zip({5, 13, 0, "", {{"ok.txt", "x"}, {"a.txt", "y"}}}, "1.2.3")),
         S::Res_DownLoad, "cannot be unpacked"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.serve();
        states.clear();
        Update();
        EXPECT_EQ(ResMonitor::resUpdateState(), test.end);
        ExpectErrors({test.error});
        EXPECT_EQ(ResMonitor::resCode(), 12);
        EXPECT_EQ(Downloaded("a.txt"), "(none)");
        EXPECT_EQ(Downloaded("ok.txt"), "(none)");
        EXPECT_FALSE(fs::exists(fs::path(Env::ResDynamicPath::dataPath()).parent_path().parent_path() / "out.txt"));
    }
}

TEST_F(ResUpdateTest, EntriesOutsideTheFolderAreSkippedAndPlainOrEmptyPacksInstalled) {
    const std::string password = GetPackPassword({5, 13, "p13.zip", 0, 0});
    ZipWriter writer;
    for (const char* name : {"ok.txt", "../out.txt", "/abs.txt", "a\\..\\..\\b.txt", "sub/c.txt"}) {
        writer.Add(name, Bytes(name, name + std::strlen(name)),
                   {.encryption = ZipEncryption::Aes256, .password = password});
    }
    writer.Add("plain.txt", Bytes{'p'});
    List({{5, 13, 0, "p13.zip", {}, writer.Finish()},
          {5, 14, 0, "p14.zip", {}, std::string("PK\x05\x06", 4) + std::string(18, '\0')}});
    ResMonitor::OnShowUpdateConfirmDialog([](int64_t) { ResMonitor::ResumeUpdateRes(); });
    Update();

    EXPECT_EQ(ResMonitor::resUpdateState(), S::Res_Complete);
    EXPECT_EQ(ResMonitor::resCode(), 14) << "the empty pack p14 counts as installed";
    EXPECT_EQ(Downloaded("ok.txt"), "ok.txt");
    EXPECT_EQ(Downloaded("sub/c.txt"), "sub/c.txt");
    EXPECT_EQ(Downloaded("plain.txt"), "p") << "an entry without a password is read as it is";
    EXPECT_FALSE(fs::exists(fs::path(Env::ResDynamicPath::dataPath()).parent_path() / "out.txt"));
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("outside the download folder：../out.txt in p13.zip"),
                                            HasSubstr("/abs.txt"), HasSubstr("b.txt")));
}

TEST_F(ResUpdateTest, AFullDiskEndsTheUpdateWithAnErrorAndKeepsTheInstalledPacksWhole) {
    // Bytes that do not compress, so that the pack's file is as big in the zip as on disk.
    std::string big(256 * 1024, '\0');
    uint32_t state = 1;
    for (char& byte : big) byte = static_cast<char>((state = state * 1664525 + 1013904223) >> 24);
    List({{5, 13, 0, "p13.zip", {{"a.txt", "13"}}}, {5, 14, 0, "p14.zip", {{"a.txt", "14"}, {"big.bin", big}}}});
    ResMonitor::OnShowUpdateConfirmDialog([](int64_t) { ResMonitor::ResumeUpdateRes(); });
    // No file may grow past 64 KiB, as on a disk that is nearly full. The test has a process of its own.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    Update();

    ExpectErrors({"the pack p14.zip cannot be unpacked: cannot write"});
    EXPECT_EQ(ResMonitor::resCode(), 13);
    EXPECT_EQ(SaveStore::Default().LoadInt("res_code", 0), 13);
    EXPECT_EQ(Downloaded("a.txt"), "13");
    EXPECT_EQ(Downloaded("big.bin"), "(none)");
    EXPECT_FALSE(fs::exists(fs::path(Env::ResDynamicPath::dataPath()).parent_path() / "_Cache.staging"));
}

TEST_F(ResUpdateTest, AnInstallInterruptedAfterStagingIsFinishedByTheNextStartWithoutAnError) {
    List({{5, 13, 0, "p13.zip", {{"x", "file"}, {"a.txt", "13"}}}});
    Update();
    ASSERT_EQ(ResMonitor::resCode(), 13);
    ResPackInstaller installer(Env::ResDynamicPath::dataPath());
    List({});
    // A kill once the next pack was staged, which turns the file x into a folder.
    installer.Stage(Zip({5, 14, 0, "", {{"x/y", "14"}}}), {5, 14, "p14.zip", 0, 0}, "");
    Update();
    EXPECT_EQ(Downloaded("x/y"), "14");
    EXPECT_EQ(Downloaded("a.txt"), "13");
    EXPECT_EQ(ResMonitor::resCode(), 14);
    EXPECT_FALSE(installer.Pending());
    EXPECT_THAT(TakeInfos(), testing::Contains(HasSubstr("launchType:Normal")));
    // A kill after the next pack was moved and its code saved, before its marker went: no "Res code is Error".
    installer.Stage(Zip({5, 15, 0, "", {{"a.txt", "15"}}}), {5, 15, "p15.zip", 0, 0}, "");
    installer.MoveIntoPlace();
    installer.Record(15);
    SaveStore::Default().Save("res_code", 15);
    Update();
    EXPECT_EQ(Downloaded("a.txt"), "15");
    EXPECT_EQ(ResMonitor::resCode(), 15);
    EXPECT_FALSE(installer.Pending());
    // A staged pack whose files are gone cannot be finished: it is dropped, and the start goes on from what is whole.
    installer.Stage(Zip({5, 16, 0, "", {{"a.txt", "16"}}}), {5, 16, "p16.zip", 0, 0}, "");
    const fs::path staging = fs::path(Env::ResDynamicPath::dataPath()).parent_path().parent_path() / "_Cache.staging";
    fs::remove_all(staging);
    WriteFile(staging, "not a folder");
    Update();
    ExpectErrors({"the download folder is not whole: a.txt has changed since it was installed"});
    EXPECT_EQ(Downloaded("a.txt"), "(none)");
    EXPECT_EQ(ResMonitor::resCode(), 12);
    EXPECT_FALSE(installer.Pending());
    EXPECT_FALSE(fs::exists(staging));
}

TEST_F(ResUpdateTest, ALaterPackReplacesAFileByAFolderAndAFolderByAFile) {
    List({{5, 13, 0, "p13.zip", {{"x", "file"}, {"d/y", "in d"}, {"e", "file"}}}});
    Update();
    List({{5, 14, 0, "p14.zip", {{"x/y", "in x"}, {"d", "file"}, {"e/", ""}}}});
    Update();
    EXPECT_EQ(Downloaded("x/y"), "in x");
    EXPECT_EQ(Downloaded("d"), "file");
    EXPECT_TRUE(fs::is_directory(fs::path(Env::ResDynamicPath::dataPath()) / "e"));
    EXPECT_EQ(ResMonitor::resCode(), 14);
    EXPECT_EQ(ResPackInstaller(Env::ResDynamicPath::dataPath()).CheckWhole(14, 12), std::nullopt);
}

TEST_F(ResUpdateTest, ADownloadFolderThatIsNotAsInstalledIsEmptiedAndItsPacksFetchedAgain) {
    List({{5, 13, 0, "p13.zip", {{"a.txt", "13"}, {"dir/b.txt", "b"}}}});
    Update();
    const fs::path data = Env::ResDynamicPath::dataPath();
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"changed", [&] { WriteFile(data / "a.txt", "evil"); }, "a.txt has changed since it was installed"},
        {"missing", [&] { fs::remove(data / "dir/b.txt"); }, "dir/b.txt is missing"},
        {"added", [&] { WriteFile(data / "c.txt", "stray"); }, "c.txt is not a file of a verified install"},
        {"record torn", [&] { WriteFile(data.parent_path().parent_path() / "_Cache.installed.json", "{\"res"); },
         "_Cache.installed.json"},
        {"record lost", [&] { fs::remove(data.parent_path().parent_path() / "_Cache.installed.json"); },
         "_Cache.installed.json is missing, but the code in use is 13"},
        {"folder made a file", [&] { fs::remove_all(data), WriteFile(data.parent_path(), "x"); }, "is not a folder"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.damage();
        Update();
        ExpectErrors({test.error});
        EXPECT_EQ(Downloaded("a.txt"), "13") << "fetched again";
        EXPECT_EQ(ResMonitor::resCode(), 13);
    }
}

TEST_F(ResUpdateTest, AKillBetweenTheWritesOfACoverLaunchIsRepairedByTheNextStart) {
    // What the cover launch of a new package (code 12) left when it was killed before it saved "res_code": the new
    // keys beside the old package's code, and an emptied download folder.
    SaveStore::Default().SaveAll({{"app_build_time", 777}, {"app_version", 5}, {"app_res_code", 12}, {"res_code", 30}});
    List({{5, 13, 0, "p13.zip", {{"a.txt", "13"}}}});
    Update();
    ExpectErrors({"_Cache.installed.json is missing, but the code in use is 30"});
    EXPECT_EQ(Downloaded("a.txt"), "13") << "the pack is fetched again";
    EXPECT_EQ(SaveStore::Default().LoadInt("res_code", 0), 13);
}

TEST_F(ResUpdateTest, AnUnreadableStoreIsAFirstLaunchThatStartsFromThePackagedResources) {
    Download("a.txt", "left by an earlier install");
    WriteFile(fs::path(StorageFolders::persistentDataPath()) / "preferences.json", "\x01garbage");
    List({});
    Update();
    ExpectErrors({"preferences.json"});
    EXPECT_THAT(TakeInfos(), testing::Contains(HasSubstr("launchType:Fitst")));
    EXPECT_EQ(Downloaded("a.txt"), "(none)");
    EXPECT_EQ(SaveStore::Default().LoadInt("app_build_time", 0), 777);
}

TEST_F(ResUpdateTest, OnlyAListAndPacksThatThePackagesKeySignedAreTaken) {
    const Pack good{5, 13, 0, "p13.zip", {{"a.txt", "13"}}};
    const Pack other{5, 14, 0, "p14.zip", {{"a.txt", "14"}}};
    const std::string listPath = std::string(BASE) + "res_list.json";
    const std::string signaturePath = std::string(BASE) + std::string(RES_LIST_SIGNATURE);
    const SignedUpdates stranger;
    struct Case {
        const char* name;
        std::function<void()> serve;
        ResUpdateState end;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"a pack that the key did not sign",
         [&] {
             List({good});
             server.Serve(std::string(BASE) + "/p13.zip", Zip({5, 13, 0, "", {{"a.txt", "evil"}}}));
         },
         S::Res_DownLoad, "Download p13.zip refused: its SHA-256 is"},
        {"a pack swapped for another signed pack",
         [&] {
             List({good, other});
             server.Serve(std::string(BASE) + "/p13.zip", Zip(other));
         },
         S::Res_DownLoad, "Download p13.zip refused"},
        {"a signed entry without a digest",
         [&] {
             List({good});
             updates.ServeList(server, BASE, R"([{"version": 5, "resCode": 13, "resName": "p13.zip"}])");
         },
         S::Res_DownLoad, "Download p13.zip refused"},
        {"a list changed after signing",
         [&] {
             const std::string text = List({good});
             server.Serve(listPath, Scramble(text.substr(0, text.size() - 1) + R"(, {"version": 9, "resFlag": 4}])"));
         },
         S::Res_Complete, "res_list.json is refused: it is not signed by the package's updateKey"},
        {"a truncated signature",
         [&] {
             const std::string text = Scramble(List({good}));
             server.Serve(signaturePath, Sign(updates.key.privatePem, text).substr(0, 60));
         },
         S::Res_Complete, "it is not signed"},
        {"a list signed by another key", [&] { stranger.ServeList(server, BASE, List({good})); }, S::Res_Complete,
         "it is not signed"},
        {"no signature",
         [&] {
             List({good});
             server.Serve(signaturePath, "", 404);
         },
         S::Res_Complete, "its signature res_list.json.sig cannot be fetched: StatusCode：404"},
    };
    ResMonitor::OnShowUpdateConfirmDialog([](int64_t) { ResMonitor::ResumeUpdateRes(); });
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.serve();
        Update();
        EXPECT_EQ(ResMonitor::resUpdateState(), test.end);
        ExpectErrors({test.error});
        EXPECT_EQ(Downloaded("a.txt"), "(none)");
        EXPECT_EQ(ResMonitor::resCode(), 12);
    }
    List({good});
    Update();
    EXPECT_EQ(Downloaded("a.txt"), "13") << "a properly signed update still installs";
}

class ResUpdateWithoutKeyTest : public ResTest {};

TEST_F(ResUpdateWithoutKeyTest, APackageWithoutAKeyFetchesAndInstallsNothingAndSaysSoOnce) {
    TestHttpServer server;
    maker.Add("resources/VersionTag.txt",
              Format(R"({{"version": 5, "resVersion": 12, "httpsAddress": "{0}", "buildTime": 7}})", server.address()));
    Mount();
    bool ended = false;
    StartUpdate(ended);
    Advance(5);
    EXPECT_TRUE(ended);
    EXPECT_EQ(ResMonitor::resUpdateState(), S::Res_Complete);
    EXPECT_EQ(server.requests(), 0);
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("the package has no updateKey in its project.json")));
}

class ResUpdateWithoutTagTest : public ResTest {};

TEST_F(ResUpdateWithoutTagTest, AMissingVersionTagFailsTheStartUp) {
    Mount();
    bool ended = false;
    StartUpdate(ended);
    Advance(3);
    EXPECT_FALSE(ended);
    const auto errors = TakeErrors();
    EXPECT_THAT(errors, testing::Contains(HasSubstr("the version tag VersionTag.txt is missing")));
}

TEST(ResVersionText, HundredsTensAndUnits) {
    EXPECT_EQ(GetVersionDesc(123), "1.2.3");
    EXPECT_EQ(GetVersionDesc(1203), "12.0.3");
    EXPECT_EQ(GetVersionDesc(7), "0.0.7");
    EXPECT_EQ(GetVersionDesc(45), "0.4.5");
}

}  // namespace
}  // namespace stage
