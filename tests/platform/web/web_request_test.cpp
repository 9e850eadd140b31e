/*
 * Fetches from a small local server to check bodies, HTTP errors, refused addresses, redirects and
 * stalled downloads. A request finishes only while Completions::Run is called, so Fetch calls it
 * in a loop until the request is done or ten seconds have passed.
 */
#include "platform/web/web_request.h"

#include <gmock/gmock.h>

#include <thread>

#include "platform/engine/clock.h"
#include "platform/engine/completions.h"
#include "support/console_test.h"
#include "support/http_server.h"

namespace stage {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

class WebRequestTest : public ConsoleTest {
protected:
    TestHttpServer server;

    // The result refers to the request held in _request, which the next Fetch replaces, so a
    // response has to be read before fetching again.
    const WebResponse& Fetch(const std::string& url, WebRequest::Options options = {}) {
        _request = WebRequest::Get(url, options);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!_request->isDone() && std::chrono::steady_clock::now() < deadline) {
            Completions::Run();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(_request->isDone()) << url;
        return _request->response();
    }

private:
    std::shared_ptr<WebRequest> _request;
};

TEST_F(WebRequestTest, FetchesBodiesAndReportsHttpErrors) {
    // The length of 7 is given because the body contains a zero byte, where a plain C string would
    // end.
    server.Serve("/list.json", std::string("[1,\0 2]", 7));
    const auto& found = Fetch(server.address() + "/list.json");
    EXPECT_TRUE(found.succeeded());
    EXPECT_EQ(found.statusCode, 200);
    EXPECT_EQ(found.body, std::string("[1,\0 2]", 7));

    const auto& missing = Fetch(server.address() + "/nothing");
    EXPECT_TRUE(missing.isHttpError());
    EXPECT_EQ(missing.statusCode, 404);
    EXPECT_EQ(missing.error, "HTTP status 404");
}

TEST_F(WebRequestTest, OnlyHttpsOrLoopbackIsFetchedAndRedirectsMayNotWeaken) {
    // The refused addresses must not reach the server, so the count may rise by one only, for
    // /moved itself.
    const int before = server.requests();
    for (const char* url : {"http://example.com/pack.zip", "ftp://127.0.0.1/pack.zip", "file:///etc/passwd", "::"}) {
        const auto& refused = Fetch(url);
        EXPECT_TRUE(refused.isNetworkError()) << url;
        EXPECT_FALSE(refused.error.empty()) << url;
    }
    server.Redirect("/moved", server.address() + "/list.json");
    server.Serve("/list.json", "[]");
    EXPECT_THAT(Fetch(server.address() + "/moved").error, HasSubstr("http"));
    EXPECT_EQ(server.requests(), before + 1);  // the redirect was not followed
}

TEST_F(WebRequestTest, ADownloadThatStallsFails) {
    server.Stall("/pack.zip", 10);
    // One second is well below the ten that Fetch waits, so the request's own limit ends it first.
    const auto& stalled = Fetch(server.address() + "/pack.zip", {.stallSeconds = 1});
    EXPECT_FALSE(stalled.succeeded());
    EXPECT_THAT(stalled.error, HasSubstr("Operation too slow"));
}

TEST_F(WebRequestTest, ASteppedRunFinishesARequestBeforeTheNextFrame) {
    Clock::Start(0.1);
    server.Serve("/tag", "v1");
    const auto request = WebRequest::Get(server.address() + "/tag");
    // A single call must be enough here: with the clock stepped, Run waits for the request.
    Completions::Run();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->response().body, "v1");
}

}  // namespace
}  // namespace stage
