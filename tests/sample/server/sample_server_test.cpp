/*
 * Runs the sample server on its own thread and talks to it as a client would, through the Lua
 * NetMgr and through WebRequest. The fixture starts the server, gives Lua the schema and the port,
 * and connects; login() is handed to NetMgr.Start and sends the request. RunUntil then pumps
 * completions and the network on the test thread until the answer is in. The last test needs no
 * server and calls the answering function directly.
 */
#include "../../../sample/server/sample_server.h"

#include <gmock/gmock.h>

#include <thread>

#include "base/time/time_mgr.h"
#include "net/net_mgr.h"
#include "platform/engine/completions.h"
#include "platform/lua/lua_bindings.h"
#include "platform/lua/lua_test.h"
#include "platform/util/file.h"
#include "platform/web/web_request.h"
#include "support/temp_folder.h"

namespace stage {
namespace {

using namespace std::chrono_literals;

class SampleServerTest : public LuaTest {
protected:
    // Port 0 lets the system pick free ports; the real ones are read back with wsPort() and
    // httpPort().
    SampleServerTest() : server({.wsPort = 0, .httpPort = 0, .packs = packs.path(), .heartBeatSeconds = 0.05}) {
        thread = std::thread([this] { server.Run(); });
        LuaBindings::OpenAll(lua);
        SetGlobal("schema", std::string(sample::SAMPLE_SCHEMA));
        SetGlobal("port", server.wsPort());
        // The listener is registered before connecting, so no answer can be missed. A payload is a
        // header followed by a body: `used` from the first decode tells the second where to begin.
        // Only the session number that login() sent sets `greeting`, so other messages leave it
        // nil.
        Run(R"(
            local core = require "sproto.core"
            local proto = core.newproto(schema)
            EventMgr.Register(5001, function(id, tag, bytes)
                local unpacked = core.unpack(bytes)
                local header, used = proto:decode("package", unpacked)
                if header.session == 1000000001 then greeting = proto:decode("login.response", unpacked, used).greeting end
            end)
            function login()
                NetMgr.Send(core.pack(proto:encode("package", {type = 5001, session = 1000000001}) ..
                                      proto:encode("login.request", {name = "Ash"})))
            end
            NetMgr.Start("127.0.0.1", port, login, nil)
        )");
    }
    ~SampleServerTest() override {
        // The client goes first, then Stop lets Run return so that join can finish. Destroying a
        // thread that is still joinable would end the program.
        NetMgr::Quit();
        server.Stop();
        thread.join();
    }
    void RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "waited in vain";
            Completions::Run();
            NetMgr::Update();
            std::this_thread::sleep_for(1ms);
        }
    }

    // Declared before `server`, whose constructor takes this path, and therefore also destroyed
    // after it.
    TempFolder packs;
    sample::SampleServer server;
    std::thread thread;
};

TEST_F(SampleServerTest, AnswersTheSamplesLoginAndKeepsTheClocksInTime) {
    TimeMgr::Init();
    // `greeting` is nil until the answer comes; the `or ''` keeps the result a string.
    RunUntil([&] { return !Eval<std::string>("greeting or ''").empty(); });
    EXPECT_EQ(Eval<std::string>("greeting"), "Welcome, Ash!");
    // 0 is taken to mean that no server time has arrived yet.
    RunUntil([] { return TimeMgr::serverSecond() != 0; });
    EXPECT_NEAR(
        TimeMgr::serverSecond(),
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count(),
        5);
    TakeInfos();
}

TEST_F(SampleServerTest, ServesThePacksFolderByFileNameAlone) {
    WriteFile(packs.path() / "res_4.zip", "pack");
    const std::string base = "http://127.0.0.1:" + std::to_string(server.httpPort());
    // The file lies directly in the folder, so the directories and the double slash in the address
    // must not matter.
    auto found = WebRequest::Get(base + "/StageAssets/game/Android/res/Release//res_4.zip");
    auto missing = WebRequest::Get(base + "/StageAssets/..%2F..%2Fetc/passwd");
    RunUntil([&] { return found->isDone() && missing->isDone(); });
    EXPECT_EQ(found->response().body, "pack");
    EXPECT_EQ(missing->response().statusCode, 404);
    TakeInfos();
}

TEST(SampleServerAnswer, DropsWhatAsksNothingAndRefusesGarbage) {
    // The length of 6 keeps the zero bytes in the string.
    EXPECT_EQ(sample::Answer(SprotoPack(std::string("\x01\x00\x04\x00\x00\x00", 6))), "");  // a heartbeat reply
    // Unreadable bytes throw, which sets them apart from a message that merely needs no answer.
    EXPECT_THROW(sample::Answer("\xff\x09"), SprotoError);
}

}  // namespace
}  // namespace stage
