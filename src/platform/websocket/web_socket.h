#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/util/enum_names.h"
#include "platform/util/file.h"

namespace stage {

enum class WebSocketState { Connecting, Open, Closing, Closed, Unknown };
STAGE_ENUM_NAMES(WebSocketState, Connecting, Open, Closing, Closed, Unknown)

/// A client connection of binary messages (a text message is dropped unread), on an I/O thread of its own: name
/// lookup, connecting, reading, writing and pings never block the caller. Every callback is delivered on the main
/// thread, in the frame's completions stage; the state moves on only as its callback is delivered, so what the main
/// thread sees agrees with what it was told. A stepped run holds its next frame until an opening has succeeded or
/// failed.
class WebSocket {
public:
    struct Callbacks {
        std::function<void()> onOpen;
        /// The message's bytes come from BytePool; give them back when done.
        std::function<void(Bytes)> onMessage;
        std::function<void(uint16_t code, std::string message)> onClosed;
        std::function<void(std::string error)> onError;
    };

    /// "ws://host:port/path". Nothing happens before Open.
    explicit WebSocket(std::string uri);
    /// Detaches the callbacks; a connection still open is closed in the background.
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    /// Settings, before Open: pings every `milliseconds` while open when `enabled`. Off by default.
    void SetPing(int milliseconds, bool enabled);
    /// Main thread. Callbacks already posted but not yet delivered reach the new set.
    void SetCallbacks(Callbacks callbacks);
    void ClearCallbacks() { SetCallbacks({}); }

    /// Starts to connect; the open or error callback follows. Only the first call does anything.
    void Open();
    /// Sends one binary message; dropped without a report unless open. Safe on any thread.
    void Send(std::string_view bytes);
    /// Main thread. Open: starts the closing handshake, whose closed callback follows; true. Connecting: closes at
    /// once and calls the closed callback with 1005 and no message before returning; true. Otherwise false.
    bool Close();

    /// Safe on any thread.
    WebSocketState state() const;
    /// The mean round trip of the last few pings, in milliseconds; 50 until the first pong.
    int latency() const;

private:
    struct Impl;
    std::shared_ptr<Impl> _impl;
};

}  // namespace stage
