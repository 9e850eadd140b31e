/*
 * Packs the files below text/ into scrambled entries named by the MD5 of the path that the client
 * asks for. LogicalTextPath derives that path, and PackTexts uses it to find clashes, to choose
 * the check for each file and to name the entry. Tables and settings also go into the shared
 * ContentIndex. PackBindingScripts uses the same naming for the built-in scripts and leaves
 * entries that exist alone, so it has to run after PackTexts.
 */
#include "pack/text_packer.h"

#include <fmt/format.h>

#include <pugixml.hpp>

#include "config/table_checker.h"
#include "core/text/string_utility.h"
#include "pack/binding_scripts.h"
#include "pack/content_checker.h"
#include "platform/util/md5.h"
#include "platform/util/scramble.h"

namespace stage::pack {
namespace {

constexpr std::string_view TEXT = "text/", TEXT_FOLDER = "assets/BinFile/";

// The line and column of a byte offset, for the XML parser's errors.
std::string PlaceOfOffset(std::string_view text, ptrdiff_t offset) {
    const std::string_view before = text.substr(0, std::min<size_t>(offset, text.size()));
    const size_t lineStart = before.find_last_of('\n');
    const size_t line = std::ranges::count(before, '\n') + 1;
    const size_t column = before.size() - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return fmt::format("line {}, column {}", line, column);
}

void CheckXml(std::string_view bytes, std::string_view file, ContentErrors& errors) {
    pugi::xml_document document;
    const auto result = document.load_buffer(bytes.data(), bytes.size());
    if (!result) {
        errors.Add(file, fmt::format("{}: {}", PlaceOfOffset(bytes, result.offset), result.description()));
    }
}

}  // namespace

std::optional<std::string> LogicalTextPath(std::string_view file, std::string* problem) {
    // The prefix is cut without a test, so `file` must start with "text/".
    const std::string_view path = file.substr(TEXT.size());
    if (path.starts_with("LuaScript/")) {
        // The script loader drops every ".lua" from a name that ends in one.
        if (path.ends_with(".lua")) return "LuaScript/" + StringUtility::RemoveEvery(path.substr(10), ".lua");
        return std::string(path);
    }
    if (path.starts_with("Cfg/")) {
        // "Hero.tsv" loses its last four characters, becomes "Hero.txt" as the reader asks for it,
        // and ends as "Hero".
        const std::string_view name = path.substr(4);
        if (!name.ends_with(".tsv") || name.find('/') != std::string_view::npos) {
            *problem = "a table is a .tsv file directly in text/Cfg/";
            return std::nullopt;
        }
        // The table reader asks for "Cfg/<Name>.txt" and drops every ".txt" from it.
        return "Cfg/" + StringUtility::RemoveEvery(std::string(name.substr(0, name.size() - 4)) + ".txt", ".txt");
    }
    // Tested after the two folders above, so an .xml file in Cfg/ has already been refused as not
    // being a table.
    if (path.starts_with("Setting/") || path.ends_with(".xml")) return std::string(path);
    *problem = "below text/ lie LuaScript/**.lua, Cfg/*.tsv, Setting/** and action-set .xml files";
    return std::nullopt;
}

void PackTexts(const std::filesystem::path& content, const std::vector<std::string>& files, ContentIndex& index,
               Entries& entries, ContentErrors& errors) {
    // Different files can share a logical path: "text/LuaScript/a" and "text/LuaScript/a.lua" both
    // give "LuaScript/a". The first in the list is packed and the other is an error.
    std::map<std::string, std::string> byLogicalPath;
    for (const auto& file : files) {
        std::string problem;
        const auto logical = LogicalTextPath(file, &problem);
        if (!logical) {
            errors.Add(file, problem);
            continue;
        }
        if (const auto [earlier, isNew] = byLogicalPath.emplace(*logical, file); !isNew) {
            errors.Add(file, fmt::format("is read under the same name, \"{}\", as {}", *logical, earlier->second));
            continue;
        }
        auto bytes = ReadContent(content, file, errors);
        if (!bytes) continue;
        if (logical->starts_with("Cfg/")) {
            // The packed form replaces the source bytes, while the rows go into the index under
            // the file's name without ".tsv".
            CheckedTable table = CheckTableSource(file, *bytes);
            for (const TableProblem& problem : table.problems) errors.Add(problem.ToString());
            *bytes = std::move(table.packed);
            const std::string_view name = std::string_view(file).substr(TEXT.size() + 4);
            index.tables[std::string(name.substr(0, name.size() - 4))] = {file, std::move(table.rows)};
        } else if (logical->starts_with("LuaScript/")) {
            if (auto problem = LuaSyntaxError(file, *bytes)) errors.Add(std::move(*problem));
        } else if (logical->starts_with("Setting/")) {
            // Copies the plain bytes before they are moved and scrambled below. The key leaves out
            // "Setting/".
            index.settings[logical->substr(8)] = {file, *bytes};
        } else if (file.ends_with(".xml")) {
            // The document is parsed only to find syntax errors; the entry keeps the file's own
            // bytes.
            CheckXml(*bytes, file, errors);
        }
        // The digest is of the path and not of the contents, so an edited file keeps its entry
        // name. The entry is made even when a check above added an error.
        entries[fmt::format("{}{}.bytes", TEXT_FOLDER, Md5Hex(*logical))] = Scramble(std::move(*bytes));
    }
}

void PackBindingScripts(Entries& entries) {
    for (const BindingScript& script : BindingScripts()) {
        std::string problem;
        // Going through LogicalTextPath gives a built-in script the same entry name as a copy in
        // the content. A path below LuaScript/ always gets a value, so the result is used without
        // a test.
        const auto logical = LogicalTextPath(std::string(TEXT) + "LuaScript/" + std::string(script.path), &problem);
        // A game's own copy of a script wins.
        entries.emplace(fmt::format("{}{}.bytes", TEXT_FOLDER, Md5Hex(*logical)), Scramble(Bytes(script.code)));
    }
}

}  // namespace stage::pack
