#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/res/text_operation.h"

namespace stage {

/// Names and loads the hashed text assets: the Lua scripts, the table files, the language settings and the
/// action-set files. A text asset lies in the settings asset's text folder ("BinFile" by default) as
/// "<md5 of its logical path>.bytes", scrambled; the logical path is the folder, "/" and the name, or the name alone
/// when the folder is empty, joined as they are. The load has run when the operation is returned. Main thread only.
class ResHelper {
public:
    /// `suffix` has no effect.
    static std::shared_ptr<TextOperation> LoadTextBytes(std::string_view astPath, std::string_view astName,
                                                        std::string_view suffix = {});
    /// The same with every occurrence of `suffix` removed from the name, exactly as written: "a.lua.lua" with ".lua"
    /// becomes "a", while "MAIN.LUA" stays as it is.
    static std::shared_ptr<TextOperation> LoadTextBytesBySuffix(std::string_view astPath, std::string_view astName,
                                                                std::string_view suffix);

    /// Whether the text asset is there to load, downloaded or packaged; asks without a word on the console.
    static bool HasTextBytes(std::string_view astPath, std::string_view astName);

    /// "<text folder>/<md5 of the logical path>.bytes".
    static std::string TextAssetPath(std::string_view astPath, std::string_view astName);
};

}  // namespace stage
