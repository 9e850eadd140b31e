#pragma once

#include "pack/content.h"

namespace stage::pack {

/// The logical path under which the client asks for a file below text/, or nothing when the file has no place there:
/// "text/LuaScript/a/main.lua" gives "LuaScript/a/main", "text/Cfg/Hero.tsv" gives "Cfg/Hero", and files below
/// Setting/ and action-set XML keep their path.
std::optional<std::string> LogicalTextPath(std::string_view file, std::string* problem);

/// Packs the files below text/ as "assets/BinFile/<md5 of the logical path>.bytes", scrambled; tables get their flag
/// bytes and escapes. Every Lua script must compile. The tables' rows and the settings go into the index, for the
/// checks of what they name.
void PackTexts(const std::filesystem::path& content, const std::vector<std::string>& files, ContentIndex& index,
               Entries& entries, ContentErrors& errors);

/// Adds the binding layer's own scripts below "LuaScript/", unless the content has its own copy.
void PackBindingScripts(Entries& entries);

}  // namespace stage::pack
