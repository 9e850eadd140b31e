#pragma once

#include <memory>
#include <string>

namespace stage {

/// An HTTP server on loopback, at a port that the system chose, for tests of downloads. It serves what it is given,
/// on a thread of its own; the calls are safe from the test's thread.
class TestHttpServer {
public:
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    /// "http://127.0.0.1:PORT"
    std::string address() const;

    /// Answers GET `path` with the status and body.
    void Serve(const std::string& path, std::string body, int status = 200);
    /// Answers `path` with a redirect to `location`.
    void Redirect(const std::string& path, const std::string& location);
    /// Sends the headers and the first `sentBytes` bytes of `path`'s body, then nothing more.
    void Stall(const std::string& path, size_t sentBytes);
    /// How many requests have arrived.
    int requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace stage
