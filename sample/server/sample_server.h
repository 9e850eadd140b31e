#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace stage::sample {

/// The sproto schema of the sample's protocols, which the server answers and the sample's scripts speak.
extern const char* const SAMPLE_SCHEMA;

struct ServerOptions {
    /// 0: the system chooses.
    int wsPort = 7350;
    int httpPort = 7351;
    /// The folder of resource packs and res_list.json that `stage-pack patch` writes; none when empty.
    std::filesystem::path packs;
    /// Seconds between the heartbeats pushed to each connection.
    double heartBeatSeconds = 5;
};

/// Loopback only: a WebSocket server that pushes heartbeats (tag 2) and answers the sample's requests, and an HTTP
/// server that serves the files of the packs folder by name, whatever folder the address names.
class SampleServer {
public:
    explicit SampleServer(const ServerOptions& options);
    ~SampleServer();
    SampleServer(const SampleServer&) = delete;
    SampleServer& operator=(const SampleServer&) = delete;

    int wsPort() const;
    int httpPort() const;
    /// Serves until Stop, from any thread.
    void Run();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

/// The answer to one frame of a client, or empty when it asks nothing; throws for a frame that does not decode.
std::string Answer(std::string_view frame);
/// The server's heartbeat frame: its clock in whole seconds, and its time zone.
std::string HeartBeatFrame(int64_t second, int64_t timeZone);

}  // namespace stage::sample
