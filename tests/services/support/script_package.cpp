/*
 * Test scripts are collected in a package maker, packed, changed if a test asked for it, and then
 * mounted for the Lua host. Changes are only noted when they are requested and are applied by
 * Mount, so scripts and changes must be added before Mount or StartLua.
 */
#include "services/support/script_package.h"

#include <string>

#include "core/text/string_utility.h"
#include "platform/archive/zip_archive.h"
#include "platform/assets/package.h"
#include "platform/util/file.h"
#include "platform/util/md5.h"
#include "platform/util/scramble.h"
#include "services/lua_mgr.h"

namespace stage {

ScriptPackageTest::ScriptPackageTest(double step) : EngineTest(step) {
    maker.Add("resources/Internal/Env/env.json", "{}");
}

ScriptPackageTest& ScriptPackageTest::Script(std::string_view name, std::string_view code) {
    maker.Add("text/LuaScript/" + std::string(name), code);
    return *this;
}

ScriptPackageTest& ScriptPackageTest::UncheckedScript(std::string_view name, std::string_view code) {
    // For "ui/main.lua" the hashed name is "LuaScript/ui/main", without the extension; another
    // spelling would give an entry that the host does not look up.
    const std::string logical = "LuaScript/" + StringUtility::RemoveEvery(name, ".lua");
    return ChangePackedEntry("assets/BinFile/" + Md5Hex(logical) + ".bytes",
                             [scrambled = Scramble(Bytes(code))](Bytes) { return scrambled; });
}

ScriptPackageTest& ScriptPackageTest::ChangePackedEntry(std::string entry, std::function<Bytes(Bytes)> change) {
    // A second change for the same entry replaces the first.
    _changes[std::move(entry)] = std::move(change);
    return *this;
}

void ScriptPackageTest::Mount() {
    const auto package = maker.Pack();
    if (!_changes.empty()) {
        const ZipArchive packed = ZipArchive::OpenFile(package);
        ZipWriter writer;
        // Works on a copy, as applied changes are erased below and the noted ones should last for
        // another Mount.
        auto changes = _changes;
        for (const ZipEntry& entry : packed.entries()) {
            Bytes bytes = packed.Read(entry.name);
            if (const auto changed = changes.find(entry.name); changed != changes.end()) {
                bytes = changed->second(std::move(bytes));
                changes.erase(changed);
            }
            // Entries under assets/ are stored uncompressed, except those in assets/BinFile/,
            // which are compressed like the rest.
            const bool isBundle = !entry.name.starts_with("assets/BinFile/") && entry.name.starts_with("assets/");
            writer.Add(entry.name, std::move(bytes), {.compress = !isBundle});
        }
        // What is left matched no packed entry, so it is added as a new one, made from empty
        // bytes.
        for (auto& [name, change] : changes) writer.Add(name, change({}));
        ReplaceFile(package, writer.Finish());
    }
    Package::Mount(package, maker.dataFolder());
}

void ScriptPackageTest::StartLua() {
    Mount();
    LuaMgr& host = *LuaMgr::Instance();
    // The root is set before main.lua is run, as the script's name is given relative to it.
    host.rootPath("LuaScript");
    host.Init();
    host.DoFile("main.lua");
    // Drops the lines logged during the start, so a test sees only its own.
    TakeInfos();
}

}  // namespace stage
