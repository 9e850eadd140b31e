#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pack/content.h"

namespace stage::pack {

/// Compiles a script with the client's own VM, running nothing. "file:line: message" when it does not compile.
std::optional<std::string> LuaSyntaxError(std::string_view file, std::string_view code);

/// Checks what the content's parts name of each other, as the client will look each name up, and reports each name
/// that would fail only in a player's hands:
/// - a UI table row: its template (`assetPath`, `assetName`), its `layer` (a UI layer and a sorting layer of
///   project.json), its `openAni` and `closeAni` (groups of the window's animation asset, which every language's
///   mapping file must list), its `openAudio` and `closeAudio` (Sound rows);
/// - a Sound row's clip, a Resource row's atlas and sprite;
/// - in templates, a `UIText`'s `txtId` (a Text row) and a `UIImage`'s atlas and sprite, in every language;
/// - in animation assets, the Sound rows of sound steps and widget sounds;
/// - a mapping entry that relocates an asset to one that does not exist.
/// Table errors name the file, the line, the row's key and the column; JSON errors the file, the pointer and the node.
void CheckContentReferences(const ContentIndex& index, const Entries& entries, ContentErrors& errors);

/// " (node Root/panel/title)" for a pointer into a template's or scene's node ("/nodes/3/..."), else empty.
std::string NodeOfPointer(const Json& nodeFile, std::string_view pointer);

}  // namespace stage::pack
