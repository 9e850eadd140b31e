/*
 * Builds and mounts a package of Lua scripts for tests. Normal scripts go through the package
 * maker, while unchecked ones wait in a map and are written into the finished archive by Mount.
 * Scripts therefore have to be added before Mount or StartLua.
 */
#include "shell/support/script_package.h"

#include <string>

#include "core/text/string_utility.h"
#include "platform/archive/zip_archive.h"
#include "platform/assets/package.h"
#include "platform/util/file.h"
#include "platform/util/md5.h"
#include "platform/util/scramble.h"
#include "shell/services/lua_mgr.h"

namespace stage {

ScriptPackageTest::ScriptPackageTest(double step) : EngineTest(step) {
    maker.Add("resources/Internal/Env/env.json", "{}");
}

ScriptPackageTest& ScriptPackageTest::Script(std::string_view name, std::string_view code) {
    maker.Add("text/LuaScript/" + std::string(name), code);
    return *this;
}

// The key is the entry name in the archive: "ui/main.lua" becomes the MD5 of "LuaScript/ui/main".
// The text is scrambled as packed entries are, and a second call for the same name replaces the
// first.
ScriptPackageTest& ScriptPackageTest::UncheckedScript(std::string_view name, std::string_view code) {
    const std::string logical = "LuaScript/" + StringUtility::RemoveEvery(name, ".lua");
    _unchecked["assets/BinFile/" + Md5Hex(logical) + ".bytes"] = Scramble(Bytes(code));
    return *this;
}

void ScriptPackageTest::Mount() {
    const auto package = maker.Pack();
    if (!_unchecked.empty()) {
        const ZipArchive packed = ZipArchive::OpenFile(package);
        ZipWriter writer;
        // A copy, since matched entries are erased below; the member stays whole for another
        // Mount.
        auto unchecked = _unchecked;
        for (const ZipEntry& entry : packed.entries()) {
            const auto replaced = unchecked.find(entry.name);
            // Entries under assets/ but outside BinFile are written back uncompressed; the rest
            // are compressed.
            const bool isBundle = !entry.name.starts_with("assets/BinFile/") && entry.name.starts_with("assets/");
            writer.Add(entry.name, replaced != unchecked.end() ? replaced->second : packed.Read(entry.name),
                       {.compress = !isBundle});
            if (replaced != unchecked.end()) unchecked.erase(replaced);
        }
        // What is left had no packed entry to replace and is added as new.
        for (auto& [name, bytes] : unchecked) writer.Add(name, std::move(bytes));
        ReplaceFile(package, writer.Finish());
    }
    Package::Mount(package, maker.dataFolder());
}

void ScriptPackageTest::StartLua() {
    Mount();
    LuaMgr& host = *LuaMgr::Instance();
    // The root path is set before the VM is made and main.lua is run, so that the script is looked
    // up below it.
    host.rootPath("LuaScript");
    host.Init();
    host.DoFile("main.lua");
    TakeInfos();
}

}  // namespace stage
