/*
 * Turns one command line into one call of the packing library and an exit status. main binds the
 * subcommands' arguments to local variables, parses, and passes the filled variables to the
 * wrapper of the subcommand that was given. Each wrapper prints what the library returns or throws
 * and reduces it to 0 or 1, while status 2 comes from parsing alone. Bad content reaches the
 * packing wrappers as a returned list of messages, and other failures as a thrown stage::Error.
 */
#include <CLI/CLI.hpp>

#include <filesystem>

#include "pack/docs_writer.h"
#include "pack/packer.h"
#include "pack/patch_packer.h"
#include "pack/update_signer.h"
#include "platform/util/console.h"
#include "platform/util/file.h"
#include "platform/util/format.h"

namespace {

// Exit statuses: 0 packed, 1 content errors or a package that cannot be written, 2 bad options.
int Package(const std::string& content, const std::string& out) {
    try {
        const auto errors = stage::pack::PackPackage(content, out);
        // Every message is printed before the count, so one run shows the whole list instead of
        // stopping at the first.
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

// Exit statuses as for Package.
int Patch(const std::string& content, const std::string& base, const std::string& outDir,
          const stage::pack::PatchOptions& options) {
    try {
        const auto result = stage::pack::PackPatch(content, base, outDir, options);
        for (const auto& error : result.errors) stage::Console::Err(error);
        if (!result.errors.empty()) {
            stage::Console::Err(stage::Format("no patch is written: {0} errors", result.errors.size()));
            return 1;
        }
        // The file count and the pack's path are reported only here, once the error list is known
        // to be empty.
        stage::Console::Info(stage::Format("patched {0} files into {1}", result.files, result.pack.string()));
    } catch (const stage::Error& failure) {
        stage::Console::Err(failure.what());
        return 1;
    }
    return 0;
}

// Writes a key pair for signing updates. 0 written, 1 not.
int Keygen(const std::string& keyFile) {
    try {
        const std::string publicKey = stage::pack::MakeUpdateKey(keyFile);
        stage::Console::Info(
            stage::Format("wrote the private key {0}: keep it out of the content and the repository", keyFile));
        // Only the private key's path is printed, never its content; the public key is printed in
        // full, ready to paste. A key file "k" gives "k.pub" here.
        stage::Console::Info(stage::Format("the package's project.json takes \"updateKey\": \"{0}\" (also in {1}.pub)",
                                           publicKey, keyFile));
    } catch (const stage::Error& failure) {
        stage::Console::Err(failure.what());
        return 1;
    }
    return 0;
}

// Writes the reference pages, the editor annotations and the checker's configuration. 0 written, 1 not.
int Docs(const std::string& docsFolder) {
    try {
        // WriteDocs also uses std::filesystem, whose exceptions are not stage::Error, hence the
        // wider catch below.
        stage::pack::WriteDocs(docsFolder);
    } catch (const std::exception& failure) {
        stage::Console::Err(failure.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Packs a game's content folder.", "stage-pack");
    // Exactly one subcommand must be given; with none, parsing fails. The dispatch at the end of
    // main relies on this.
    app.require_subcommand(1);
    // The options keep references to these variables, so they must outlive the parse. Subcommands
    // share some of them (content here, outDir below), which works because a single subcommand
    // runs.
    std::string content, out;
    auto* package = app.add_subcommand("package", "Packs CONTENT into the package OUT.pkg");
    package->add_option("CONTENT", content, "the content folder")->required();
    package->add_option("OUT.pkg", out, "the package to write")->required();
    std::string base, outDir;
    stage::pack::PatchOptions patchOptions;
    auto* patch = app.add_subcommand("patch", "Writes the resource pack of what differs from BASE.pkg into OUTDIR");
    patch->add_option("CONTENT", content, "the content folder")->required();
    patch->add_option("BASE.pkg", base, "the package that the players have")->required();
    patch->add_option("OUTDIR", outDir, "the folder of the packs and res_list.json")->required();
    patch->add_option("--res-code", patchOptions.resCode, "the resource code after this pack")->required();
    patch->add_flag("--force", patchOptions.force, "the pack demands a new application package");
    patch->add_flag("--debug", patchOptions.debug, "the pack is for debug builds only");
    patch->add_option("--key", patchOptions.keys, "a private key that signs the update (repeat it to sign with two)")
        ->required();
    std::string keyFile;
    auto* keygen = app.add_subcommand("keygen", "Writes a new key pair for signing updates: KEY and KEY.pub");
    keygen->add_option("KEY", keyFile, "the private key's file, kept outside the content and the repository")
        ->required();
    auto* docs = app.add_subcommand("docs", "Writes the pages that scripts are written from into the docs folder DOCS");
    docs->add_option("DOCS", outDir, "the docs folder: events.md and lua/")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& failure) {
        // exit prints the help or the error and returns the library's own code; every nonzero code
        // becomes 2, apart from the wrappers' 1.
        return app.exit(failure) == 0 ? 0 : 2;  // help asked for is no failure
    }
    if (*docs) return Docs(outDir);
    if (*keygen) return Keygen(keyFile);
    if (*patch) return Patch(content, base, outDir, patchOptions);
    // No test is needed: the other three subcommands have returned, so this is "package". A new
    // subcommand needs its own line above, or it would end up here.
    return Package(content, out);
}
