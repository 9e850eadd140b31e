#include <CLI/CLI.hpp>

#include "pack/packer.h"
#include "platform/util/console.h"
#include "platform/util/format.h"

namespace {

// Exit statuses: 0 packed, 1 content errors or a package that cannot be written, 2 bad options.
int Package(const std::string& content, const std::string& out) {
    try {
        const auto errors = stage::pack::PackPackage(content, out);
        for (const auto& error : errors) stage::Console::Err(error);
        if (!errors.empty()) {
            stage::Console::Err(stage::Format("{0} is not written: {1} content errors", out, errors.size()));
            return 1;
        }
    } catch (const stage::Error& failure) {
        stage::Console::Err(failure.what());
        return 1;
    }
    stage::Console::Info(stage::Format("packed {0} into {1}", content, out));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Packs a game's content folder.", "stage-pack");
    app.require_subcommand(1);
    std::string content, out;
    auto* package = app.add_subcommand("package", "Packs CONTENT into the package OUT.pkg");
    package->add_option("CONTENT", content, "the content folder")->required();
    package->add_option("OUT.pkg", out, "the package to write")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& failure) {
        return app.exit(failure) == 0 ? 0 : 2;  // help asked for is no failure
    }
    return Package(content, out);
}
