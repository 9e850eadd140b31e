/*
 * Drives the resource update from start to end against a local HTTP server, then checks the states
 * it reports, the files it leaves in the download folder and the codes it saves. The fixture packs
 * a version tag that points at the server; a test publishes a scrambled list with its zips, runs
 * the update as a routine and steps frames until that routine sets a flag. What a test serves or
 * saves has to be in place before the update starts. Other cases cover a full disk, an install cut
 * short after staging, a changed build time and a missing tag.
 */
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>

#include "../res/res_test_fixture.h"
#include "core/update/res_pack_installer.h"
#include "core/util/env.h"
#include "core/util/routine_utility.h"
#include "platform/archive/zip_archive.h"
#include "platform/store/save_store.h"
#include "platform/util/format.h"
#include "support/http_server.h"

namespace stage {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The game and res parts equal packageName and resDir in the fixture's tag, so a change to one
// needs the same change in the other.
constexpr const char* BASE = "/StageAssets/game/Android/res/Release/";

struct Pack {
    int version, resCode, resFlag;
    std::string name;
    // Pairs of entry name and content; a name with a trailing slash, such as "empty/", stands for
    // a folder.
    std::vector<std::pair<std::string, std::string>> files;
};

// A pack's zip, its entries under the password that the list entry gives.
std::string Zip(const Pack& pack, std::string password = "") {
    // Derived from the same fields that List writes into the pack's entry. A test passes another
    // password to get a pack that the update cannot open.
    if (password.empty()) password = GetPackPassword({pack.version, pack.resCode, pack.name, pack.resFlag, 0});
    ZipWriter writer;
    for (const auto& [name, bytes] : pack.files) {
        writer.Add(name, bytes, {.encryption = ZipEncryption::Aes256, .password = password});
    }
    return writer.Finish();
}

class ResUpdateTest : public ResTest {
protected:
    ResUpdateTest() {
        maker.Add("resources/VersionTag.txt",
                  Format(R"({{"version": 5, "resVersion": 12, "httpsAddress": "{0}", "resDir": "res",
                             "packageName": "game", "buildTime": 777}})",
                         server.address()));
        // Mount comes after the tag is added and before Env::Instance(), which finds its settings
        // in the mounted package.
        Mount();
        Env::Instance()->SetIsDebug(false);  // as the start-up leaves it
        ResMonitor::OnResStateChanged([this](ResUpdateState state) { states.push_back(state); });
    }

    void List(const std::vector<Pack>& packs) {
        std::string json = "[";
        for (const Pack& pack : packs) {
            const std::string zip = Zip(pack);
            // The opening bracket alone has size 1, so the first entry gets no comma; without
            // packs the finished text is [].
            json +=
                Format(R"({0}{{"version": {1}, "resCode": {2}, "resName": "{3}", "resFlag": {4}, "fileSize": {5}}})",
                       json.size() > 1 ? "," : "", pack.version, pack.resCode, pack.name, pack.resFlag, zip.size());
            // BASE already ends in a slash, so a pack is served under two, as in Release//p13.zip,
            // while the list's path has one.
            server.Serve(std::string(BASE) + "/" + pack.name, zip);
        }
        server.Serve(std::string(BASE) + "res_list.json", Scramble(json + "]"));
    }
    // Runs the update to its end.
    void Update() {
        Start();
        Finish();
    }
    void Start() {
        ended = false;
        // The flag is a parameter and not a capture: a coroutine keeps its parameters in its
        // frame, while captures would go with the lambda object at the end of this statement.
        RoutineUtility::RunRoutine([](bool& ended) -> Routine {
            co_await ResMonitor::InitEnv();
            ended = true;
        }(ended));
    }
    void Finish() {
        // The limit of 500 frames makes a hung update fail instead of looping forever. ASSERT_TRUE
        // returns from Finish alone, so the calling test still runs on.
        for (int frame = 0; frame < 500 && !ended; ++frame) Advance(1);
        ASSERT_TRUE(ended) << "the update did not end";
    }
    static std::string Downloaded(const std::string& name) {
        const fs::path path = fs::path(Env::ResDynamicPath::dataPath()) / name;
        // The text "(none)" tells a missing file from an empty one.
        return fs::exists(path) ? ReadFile(path) : "(none)";
    }

    // Built before the constructor's body runs, which needs the server's address for the tag.
    TestHttpServer server;
    std::vector<ResUpdateState> states;
    bool ended = false;
};

using S = ResUpdateState;

TEST_F(ResUpdateTest, AFirstLaunchFetchesTheDuePacksInListOrderOnceConfirmed) {
    // The tag says version 5, code 12. old.zip has a lower version, same.zip repeats code 12 and
    // debug.zip carries flag 2, so p13.zip and p14.zip are left, though debug.zip has the highest
    // code of the newer packs.
    List({
        {4, 99, 0, "old.zip", {{"a.txt", "old"}}},
        {5, 12, 0, "same.zip", {{"a.txt", "same"}}},
        {5, 13, 0, "p13.zip", {{"a.txt", "13"}, {"dir/b.txt", "b"}, {"empty/", ""}}},
        {6, 20, 2, "debug.zip", {{"a.txt", "debug"}}},
        {6, 14, 0, "p14.zip", {{"a.txt", "14"}}},
    });
    std::vector<int64_t> totals;
    // This handler records the total without confirming, so the update must still be waiting ten
    // frames later. The state has to change before the handler is called.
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
    // The total is the sum of both zip sizes. The packs are rebuilt without their names because
    // the password changes the bytes but not the length.
    EXPECT_EQ(totals[0],
              static_cast<int64_t>(Zip({5, 13, 0, "", {{"a.txt", "13"}, {"dir/b.txt", "b"}, {"empty/", ""}}}).size() +
                                   Zip({6, 14, 0, "", {{"a.txt", "14"}}}).size()));
    // Both packs hold a.txt, so "14" shows that p14.zip was installed after p13.zip.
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
    // The one request is for the list; p13.zip is due as well but is not asked for.
    EXPECT_EQ(server.requests(), 1);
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
    // Stands behind the broken pack in the list: code 12 and a missing a.txt afterwards show that
    // the update did not go on to it.
    const Pack next{5, 14, 0, "p14.zip", {{"a.txt", "14"}}};
    // Publishes the sound list first and then replaces p13.zip at the same path. The zip is
    // captured by value because the returned function runs later, in the loop below.
    const auto withPack = [&](std::string zip) {
        return [this, good, next, zip] {
            List({good, next});
            server.Serve(std::string(BASE) + "/p13.zip", zip);
        };
    };
    // The order matters, since the server keeps what earlier cases served: "no list" gets its 404
    // only while nothing has been published. A bad list still ends in Res_Complete, a bad pack in
    // Res_DownLoad.
    const std::vector<Case> cases = {
        {"no list", [] {}, S::Res_Complete, "GetResList Error-->StatusCode：404"},
        {"list not JSON", [this] { server.Serve(std::string(BASE) + "res_list.json", Scramble("[{")); },
         S::Res_Complete, "GetResList Error-->StatusCode：200"},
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
    List({{5, 13, 0, "p13.zip", {{"x", ""}}}, {5, 14, 0, "p14.zip", {{"x", ""}}}});
    // A zip without entries is just its end record: the 4-byte signature and 18 zero bytes, 22 in
    // all.
    server.Serve(std::string(BASE) + "/p14.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    const std::string password = GetPackPassword({5, 13, "p13.zip", 0, 0});
    ZipWriter writer;
    for (const char* name : {"ok.txt", "../out.txt", "/abs.txt", "a\\..\\..\\b.txt", "sub/c.txt"}) {
        // The content of an entry is its own name, which the checks below compare.
        writer.Add(name, Bytes(name, name + std::strlen(name)),
                   {.encryption = ZipEncryption::Aes256, .password = password});
    }
    writer.Add("plain.txt", Bytes{'p'});
    server.Serve(std::string(BASE) + "/p13.zip", writer.Finish());
    // Confirms from inside the callback, so the resume may arrive before the update has begun to
    // wait.
    ResMonitor::OnShowUpdateConfirmDialog([](int64_t) { ResMonitor::ResumeUpdateRes(); });
    Update();

    EXPECT_EQ(ResMonitor::resUpdateState(), S::Res_Complete);
    EXPECT_EQ(ResMonitor::resCode(), 14) << "the empty pack p14 counts as installed";
    EXPECT_EQ(Downloaded("ok.txt"), "ok.txt");
    EXPECT_EQ(Downloaded("sub/c.txt"), "sub/c.txt");
    EXPECT_EQ(Downloaded("plain.txt"), "p") << "an entry without a password is read as it is";
    EXPECT_FALSE(fs::exists(fs::path(Env::ResDynamicPath::dataPath()).parent_path() / "out.txt"));
    // Warnings come in entry order. The backslashes count as separators: a\..\..\b.txt climbs one
    // level above the folder, while sub/c.txt stays inside.
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("outside the download folder：../out.txt in p13.zip"),
                                            HasSubstr("/abs.txt"), HasSubstr("b.txt")));
}

TEST_F(ResUpdateTest, AFullDiskEndsTheUpdateWithAnErrorAndKeepsTheInstalledPacksWhole) {
    // Bytes that do not compress, so that the pack's file is as big in the zip as on disk.
    std::string big(256 * 1024, '\0');
    uint32_t state = 1;
    // The unsigned product wraps by definition, and the top byte is taken because the low bits of
    // such a generator repeat after short periods.
    for (char& byte : big) byte = static_cast<char>((state = state * 1664525 + 1013904223) >> 24);
    List({{5, 13, 0, "p13.zip", {{"a.txt", "13"}}}, {5, 14, 0, "p14.zip", {{"a.txt", "14"}, {"big.bin", big}}}});
    ResMonitor::OnShowUpdateConfirmDialog([](int64_t) { ResMonitor::ResumeUpdateRes(); });
    // No file may grow past 64 KiB, as on a disk that is nearly full. The test has a process of its own.
    std::signal(SIGXFSZ, SIG_IGN);
    // 65,536 bytes are too few for big.bin with its 262,144. With SIGXFSZ ignored, a write past
    // the limit returns an error instead of killing the process.
    const rlimit limit{64 * 1024, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    Update();

    ExpectErrors({"the pack p14.zip cannot be unpacked: cannot write"});
    // The code of p13.zip was saved before p14.zip failed, so the finished pack is not lost.
    EXPECT_EQ(ResMonitor::resCode(), 13);
    EXPECT_EQ(SaveStore::Default().LoadInt("res_code", 0), 13);
    // The a.txt of p14.zip is small enough to be written, yet it must not replace this one, as its
    // pack was not staged whole.
    EXPECT_EQ(Downloaded("a.txt"), "13");
    EXPECT_EQ(Downloaded("big.bin"), "(none)");
    EXPECT_FALSE(fs::exists(fs::path(Env::ResDynamicPath::dataPath()).parent_path() / "_Cache.staging"));
}

TEST_F(ResUpdateTest, AnInstallInterruptedAfterStagingIsFinishedByTheNextStart) {
    // The paths are set up by hand because the installer needs dataPath() before any update has
    // run.
    Env::ResDynamicPath::Init();
    ResPackInstaller installer(Env::ResDynamicPath::dataPath());
    installer.Stage(Zip({5, 13, 0, "p13.zip", {{"a.txt", "13"}}}), {5, 13, "p13.zip", 0, 0});
    // A kill now: the files are staged and the marker written, but nothing is in place.
    EXPECT_EQ(Downloaded("a.txt"), "(none)");
    // These three values equal the tag's, which makes the start a normal one and keeps the
    // download folder.
    SaveStore::Default().Save("app_build_time", 777);
    SaveStore::Default().Save("app_version", 5);
    SaveStore::Default().Save("app_res_code", 12);
    // With an empty list, code 13 can come from the pending install alone.
    List({});
    Update();
    EXPECT_EQ(Downloaded("a.txt"), "13");
    EXPECT_EQ(ResMonitor::resCode(), 13);
    EXPECT_FALSE(installer.PendingCode());
    EXPECT_THAT(TakeInfos(), testing::Contains(HasSubstr("launchType:Normal")));
}

TEST_F(ResUpdateTest, ACoverLaunchEmptiesTheDownloadFolderAndTakesThePackagedCode) {
    // The tag's build time is 777, so the saved 700 marks a changed package even though version
    // and code are the same.
    SaveStore::Default().Save("app_build_time", 700);
    SaveStore::Default().Save("app_version", 5);
    SaveStore::Default().Save("app_res_code", 12);
    SaveStore::Default().Save("res_code", 30);
    Download("a.txt", "from the old package");
    List({});
    Update();
    EXPECT_EQ(Downloaded("a.txt"), "(none)");
    // The saved code 30 is dropped together with the files it described.
    EXPECT_EQ(ResMonitor::resCode(), 12);
    EXPECT_EQ(SaveStore::Default().LoadInt("app_build_time", 0), 777);
    EXPECT_THAT(TakeInfos(), testing::Contains(HasSubstr("launchType:Cover")));
}

class ResUpdateWithoutTagTest : public ResTest {};

TEST_F(ResUpdateWithoutTagTest, AMissingVersionTagFailsTheStartUp) {
    Mount();
    bool ended = false;
    RoutineUtility::RunRoutine([](bool& ended) -> Routine {
        co_await ResMonitor::InitEnv();
        ended = true;
    }(ended));
    // A fixed number of frames, since Finish would wait for a flag that is not set here: the
    // failure leaves the routine before its last line.
    Advance(3);
    EXPECT_FALSE(ended);
    const auto errors = TakeErrors();
    EXPECT_THAT(errors, testing::Contains(HasSubstr("the version tag VersionTag.txt is missing")));
}

// The hundreds are not cut to one digit: 1203 is 12 hundreds, 0 tens and 3 units, hence 12.0.3.
// Places that a small number lacks become zeros.
TEST(ResVersionText, HundredsTensAndUnits) {
    EXPECT_EQ(GetVersionDesc(123), "1.2.3");
    EXPECT_EQ(GetVersionDesc(1203), "12.0.3");
    EXPECT_EQ(GetVersionDesc(7), "0.0.7");
    EXPECT_EQ(GetVersionDesc(45), "0.4.5");
}

}  // namespace
}  // namespace stage
