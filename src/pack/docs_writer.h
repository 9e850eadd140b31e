#pragma once

#include <filesystem>

namespace stage::pack {

/// Writes what script authors read into the docs folder, from what the bindings and the code declare:
/// - `events.md`, every event id with its values;
/// - `lua/reference.md`, every class and function that scripts see;
/// - `lua/stage.lua`, the same as annotations for a Lua editor, with the value types, the functions that the client
///   calls by name, and the named constants; `lua/sproto.core.lua` and `lua/pb.lua`, the native modules;
/// - `lua/luacheckrc`, the configuration of the Lua checker: the globals that the client gives and that it calls.
/// Throws when a declaration that the pages add to the bindings' own no longer matches them (a callback's parameter
/// or a module's function that is gone), so that the pages cannot drift from the code.
void WriteDocs(const std::filesystem::path& docsFolder);

}  // namespace stage::pack
