#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

/// A WebSocket server on loopback, at a port that the system chose, for tests of what talks to a server. It runs on a
/// thread of its own; the calls below are safe from the test's thread and act on the newest connection.
class TestWebSocketServer {
public:
    TestWebSocketServer();
    ~TestWebSocketServer();
    TestWebSocketServer(const TestWebSocketServer&) = delete;
    TestWebSocketServer& operator=(const TestWebSocketServer&) = delete;

    int port() const { return _port; }
    std::string uri() const { return "ws://127.0.0.1:" + std::to_string(_port); }

    /// Every binary message received so far, from all connections, in order.
    std::vector<std::string> Received();
    /// Waits until `count` messages have arrived in all; false at the deadline.
    bool WaitForReceived(size_t count, std::chrono::milliseconds deadline = std::chrono::seconds(5));
    /// Waits until `count` connections have been accepted in all; false at the deadline.
    bool WaitForConnections(int count, std::chrono::milliseconds deadline = std::chrono::seconds(5));
    int connections();

    /// Sends one binary message, in frames of at most `pieceSize` bytes when that is given.
    void Send(std::string_view bytes, size_t pieceSize = 0);
    /// Sends one text message.
    void SendText(std::string_view text);
    /// Starts the closing handshake with this code.
    void Close(uint16_t code);
    /// Cuts the connection without a closing handshake.
    void Drop();
    /// Starts one message in frames of `pieceSize` bytes and cuts the connection once `cutAt` bytes of it are sent.
    void SendAndCut(std::string_view bytes, size_t pieceSize, size_t cutAt);
    /// Stops reading: the newest connection no longer answers (pings and closes go unanswered).
    void Stall();

    /// Called on the server's thread for each message, after it is recorded: answer through the given sender.
    void OnMessage(std::function<void(const std::string&, const std::function<void(std::string)>& reply)> handler);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _port = 0;
};

}  // namespace stage
