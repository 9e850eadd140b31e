// stage-sample-server [--ws-port N] [--http-port N] [--packs DIR] [--heartbeat SECONDS]: serves the sample on
// loopback until it is stopped. 0 as a port lets the system choose; the ports are printed once it listens.
#include <CLI/CLI.hpp>
#include <iostream>

#include "sample_server.h"

int main(int argc, char** argv) {
    CLI::App app("Serves the sample's game server and resource packs on loopback.", "stage-sample-server");
    stage::sample::ServerOptions options;
    std::string packs;
    app.add_option("--ws-port", options.wsPort, "the WebSocket port");
    app.add_option("--http-port", options.httpPort, "the port of the resource packs");
    app.add_option("--packs", packs, "the folder that stage-pack patch writes");
    app.add_option("--heartbeat", options.heartBeatSeconds, "seconds between heartbeats")->check(CLI::PositiveNumber);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& failure) {
        return app.exit(failure) == 0 ? 0 : 2;
    }
    options.packs = packs;
    try {
        stage::sample::SampleServer server(options);
        std::cout << "sample server: ws://127.0.0.1:" << server.wsPort() << " http://127.0.0.1:" << server.httpPort()
                  << std::endl;
        server.Run();
    } catch (const std::exception& failure) {
        std::cerr << "error: " << failure.what() << std::endl;
        return 1;
    }
    return 0;
}
