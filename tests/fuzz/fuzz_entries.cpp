/*
 * Feeds one raw input to the program's parsers and loaders, with a named target for each kind of
 * data. A caller looks a target up by name or walks the table, then calls its function with the
 * bytes. Most targets wrap their steps in Refusable, often nested, so that a refused part does not
 * keep the remaining parts from being tried. Some state lives across inputs, namely the Lua state,
 * the font and the scratch root, so what one input leaves behind must be cleared before the next.
 */
#include "fuzz/fuzz_entries.h"

#include <google/protobuf/descriptor.pb.h>

#include <unistd.h>
#include <array>
#include <filesystem>

#include "battle/action/action_set_data.h"
#include "config/new_byte_converter.h"
#include "config/new_tab_conf_reader.h"
#include "config/table_checker.h"
#include "core/text/ini_parser.h"
#include "core/update/res_pack_installer.h"
#include "core/update/res_update_state.h"
#include "platform/archive/zip_archive.h"
#include "platform/assets/asset.h"
#include "platform/assets/asset_bundle.h"
#include "platform/lua/lua.h"
#include "platform/protobuf/pb_module.h"
#include "platform/sproto/sproto_schema.h"
#include "platform/sproto/sproto_wire.h"
#include "platform/text/font.h"
#include "platform/text/text_layout.h"
#include "platform/util/file.h"
#include "platform/util/format.h"
#include "platform/util/json.h"
#include "support/proto_builder.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

// The input split at its first NUL: a text, and the bytes after it.
std::pair<std::string_view, std::string_view> SplitAtNul(std::string_view input) {
    // "ab\0cd" gives "ab" and "cd". Later NULs stay in the second part, and without a NUL that
    // part is empty. Both are views into the input.
    const size_t nul = input.find('\0');
    if (nul == std::string_view::npos) return {input, {}};
    return {input.substr(0, nul), input.substr(nul + 1)};
}

// A folder of this process's own below the temporary folder, empty on each call; it goes when the process ends.
fs::path ScratchFolder(std::string_view name) {
    struct Root {
        // The process id keeps the folders of fuzzers that run side by side apart.
        fs::path path = fs::temp_directory_path() / ("stage-fuzz-" + std::to_string(getpid()));
        ~Root() {
            // The overload with an error code is used because an exception leaving a destructor
            // would end the process.
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    };
    static const Root root;
    const fs::path folder = root.path / name;
    // Clears what the last input left, so a folder returned earlier under the same name loses its
    // content here.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// An action-set file, read twice into one registry so that every set of it is also a repeat; the sets are read back.
void ActionSets(std::string_view input) {
    ActionSetRegistry sets;
    ActionSetReader::ParseSkillActions("fuzz", input, sets);
    ActionSetReader::ParseSkillActions("fuzz", input, sets);
    for (const auto& [name, set] : sets) {
        // Asks for the value as a list of ints, whatever form the input gave it.
        for (const auto& action : set->actionDataList) action->Get("value", std::vector<int>());
    }
}

// A schema text, then after a NUL a struct that every type and protocol body the text may declare decodes.
void Schema(std::string_view input) {
    const auto [text, bytes] = SplitAtNul(input);
    Refusable([&] {
        const auto schema = SprotoSchema::Parse(text);
        std::vector<const SprotoType*> types;
        // A name the schema does not declare gives a null entry, which the decoding loop skips.
        for (const char* name : {"package", "Item", "Item.Tag", "Item.Sub"}) types.push_back(schema->FindType(name));
        for (const int tag : {1, 2, 5001, 5002}) {
            if (const SprotoProtocol* protocol = schema->FindProtocol(tag)) {
                types.push_back(protocol->request);
                types.push_back(protocol->response);
            }
        }
        for (const SprotoType* type : types) {
            // Wrapped on its own, so bytes that one type refuses are still tried on the others.
            if (type) Refusable([&] { SprotoSchema::Decode(*type, bytes); });
        }
    });
}

// One message of the types below, decoded by pb.decode from the script side, where the bytes come from.
void Protobuf(std::string_view input) {
    namespace pb = google::protobuf;
    using Proto = pb::FieldDescriptorProto;
    // Built on the first call and kept: loading the types again for each input would be slow. The
    // inner static lets the lambda return a reference.
    static LuaState& lua = []() -> LuaState& {
        static LuaState state;
        pb::FileDescriptorSet set;
        pb::FileDescriptorProto& file = *set.add_file();
        file.set_name("fuzz.proto");
        file.set_package("fuzz");
        file.set_syntax("proto2");
        proto_builder::AddEnum(file, "Kind", {{"NONE", 0}, {"HERO", 1}});
        using proto_builder::AddField;
        auto& node = *file.add_message_type();
        node.set_name("Node");
        // A protobuf map is a repeated nested message with the map_entry option, so this pair
        // stands for a map from string to sint64 in the field tags.
        auto& entry = *node.add_nested_type();
        entry.set_name("TagsEntry");
        entry.mutable_options()->set_map_entry(true);
        AddField(entry, "key", 1, Proto::TYPE_STRING);
        AddField(entry, "value", 2, Proto::TYPE_SINT64);
        // The one required field, so that inputs without it occur too.
        AddField(node, "id", 1, Proto::TYPE_INT64, Proto::LABEL_REQUIRED);
        AddField(node, "name", 2, Proto::TYPE_STRING);
        AddField(node, "blob", 3, Proto::TYPE_BYTES);
        AddField(node, "kind", 4, Proto::TYPE_ENUM, Proto::LABEL_OPTIONAL, ".fuzz.Kind");
        AddField(node, "score", 5, Proto::TYPE_DOUBLE);
        AddField(node, "ratio", 6, Proto::TYPE_FLOAT);
        AddField(node, "on", 7, Proto::TYPE_BOOL);
        AddField(node, "levels", 8, Proto::TYPE_UINT32, Proto::LABEL_REPEATED);
        // Node contains itself, which lets an input nest messages to any depth it has bytes for.
        AddField(node, "children", 9, Proto::TYPE_MESSAGE, Proto::LABEL_REPEATED, ".fuzz.Node");
        AddField(node, "tags", 10, Proto::TYPE_MESSAGE, Proto::LABEL_REPEATED, ".fuzz.Node.TagsEntry");
        AddField(node, "mask", 11, Proto::TYPE_FIXED64);
        lua_State* L = state.state();
        const std::string types = set.SerializeAsString();
        // Passed with its length, since the serialized types may contain NUL bytes; the same holds
        // for the input below.
        lua_pushlstring(L, types.data(), types.size());
        lua_setglobal(L, "TYPES");
        state.Run("pb = require('pb') assert(pb.load(TYPES))", "=fuzz");
        return state;
    }();
    lua_State* L = lua.state();
    lua_pushlstring(L, input.data(), input.size());
    lua_setglobal(L, "INPUT");
    Refusable([&] { lua.Run("pb.decode('fuzz.Node', INPUT)", "=fuzz"); });
    // The state lives on, so the tables decoded from one input are collected before the next.
    lua.CollectGarbage();
}

// A table file, with every cell through every converter.
void Table(std::string_view input) {
    std::vector<uint8_t> bytes(input.begin(), input.end());
    Refusable([&] {
        NewTabConfReader::ReadBytes(bytes, [](const TableRow& row) {
            for (int index = 0; index < row.cellCount(); ++index) {
                const CellBytes cell = row.Cell(index);
                // Fresh targets for each cell, so that no converter sees values left by an earlier
                // cell.
                int number = 0;
                float single = 0;
                bool flag = false;
                CfgText text;
                Vec3 vector;
                std::vector<int> list;
                std::vector<Vec3> vectors;
                std::unordered_map<int, CfgText> dict;
                // Each conversion is wrapped alone: a cell that is no number still goes through
                // the other converters.
                Refusable([&] { ReadCell(cell, number); });
                Refusable([&] { ReadCell(cell, single); });
                Refusable([&] { ReadCell(cell, flag); });
                Refusable([&] { ReadCell(cell, text); });
                Refusable([&] { ReadCell(cell, vector); });
                Refusable([&] { NewByteConverter::ToVector2(cell); });
                Refusable([&] { NewByteConverter::ToInt64(cell); });
                Refusable([&] { NewByteConverter::ToUInt32(cell); });
                Refusable([&] { NewByteConverter::ToSplitBytes(cell, ';'); });
                Refusable([&] { ReadCell(cell, list); });
                Refusable([&] { ReadCell(cell, vectors); });
                Refusable([&] { ReadCell(cell, dict); });
            }
        });
    });
}

// An author's table source, checked as three tables of different declarations.
void TableSource(std::string_view input) {
    for (const char* file : {"Text.tsv", "Model.tsv", "Trap.tsv"}) {
        Refusable([&] { CheckTableSource(file, input); });
    }
}

// Both forms of INI text, and a few reads.
void Ini(std::string_view input) {
    Refusable([&] {
        INIParser ini;
        ini.Parse("fuzz", input);
        ini.GetString("a", "b", "");
    });
    // A separate block, so the second parser gets the text even if the first refused it.
    Refusable([&] {
        INIParserEx ini;
        ini.Parse(input);
        ini.GetStringEx("a", "b", "");
    });
}

void JsonText(std::string_view input) {
    // Writing the parsed value out again also covers the printer.
    Refusable([&] { Json::Parse(input).Dump(); });
}

// Each entry of an archive, read plainly and with a password.
void Zip(std::string_view input) {
    Refusable([&] {
        const ZipArchive archive = ZipArchive::OpenBytes(Bytes(input), "fuzz.zip");
        for (size_t index = 0; index < archive.entries().size(); ++index) {
            // A failed entry does not stop the loop, and each one is read both ways whether it is
            // encrypted or not.
            Refusable([&] { archive.Read(index); });
            Refusable([&] { archive.Read(index, "secret"); });
        }
    });
}

// A bundle file opened from disk, with each of its assets loaded.
void Bundle(std::string_view input) {
    const fs::path file = ScratchFolder("bundle") / "fuzz.bundle";
    // The bundle is opened by path, so the input has to be on disk first.
    WriteFile(file, input);
    Refusable([&] {
        const auto bundle = AssetBundle::Open("fuzz", file.string());
        for (const std::string& name : bundle->AssetNames()) Refusable([&] { bundle->LoadAsset(name); });
        bundle->Unload();
    });
}

// A resource pack staged into a download folder of its own; whatever it holds stays below that folder.
void ResPack(std::string_view input) {
    const fs::path root = ScratchFolder("pack");
    ResListInfo info;
    info.resCode = 1;
    info.resName = "res_1.zip";
    // The true size of the input, so the entry and the pack agree on it.
    info.fileSize = static_cast<int64_t>(input.size());
    Refusable([&] {
        ResPackInstaller installer(root / "data");
        // The order is that of a real install: Stage leaves the files aside, and MoveIntoPlace
        // puts them where they are used. A refusal at any step skips the ones after it.
        installer.Stage(Bytes(input), info, "");
        installer.MoveIntoPlace();
        installer.Record(info.resCode);
        installer.Finish();
        installer.CheckWhole(info.resCode, 0);
    });
    // Outside the Refusable block, so the folder is also removed when the pack was refused.
    fs::remove_all(root);
}

// The resource list and the version file.
void ResList(std::string_view input) {
    Refusable([&] {
        for (const ResListInfo& info : ResListInfo::ParseList(input)) info.ToString();
    });
    // The same bytes go to the version parser whether or not they were a valid list.
    Refusable([&] { ResVersionInfo::Parse(input); });
}

// A text with colour tags, parsed, and laid out rich and plain in a narrow box with a real font, its caret placed.
void RichTextMarkup(std::string_view input) {
    // Loaded once and shared by all inputs, as reading a font file each time would dominate the
    // run.
    static const std::shared_ptr<Font> font = Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const RichText rich = ParseRichText(input, true);
    for (const ColorSpan& span : rich.spans) {
        // Spans index the parsed text, not the input: 0 <= start <= end <= size must hold. The
        // trap ends the process, so a broken span shows up as a crash.
        if (span.start < 0 || span.start > span.end || span.end > static_cast<int>(rich.text.size())) __builtin_trap();
    }
    TextSettings settings;
    settings.font = font;
    settings.width = 120;
    settings.height = 60;
    // With tags off, the markup itself is laid out as ordinary characters.
    for (const bool tags : {true, false}) {
        settings.richText = tags;
        LayOutText(input, settings);
        // Half the input's byte count, so the position may fall inside a tag or past the end of
        // the visible text.
        PlaceCaret(input, settings, static_cast<int>(input.size() / 2));
    }
}

// The kind is a template argument so that each instance is a plain function that fits into the
// target table.
template <const char* Kind>
void AssetOfKind(std::string_view input) {
    AssetSource source;
    source.name = "fuzz";
    source.kind = Kind;
    // For the kind "scene" this gives fuzz.scene.json.
    source.place = Format("fuzz.{0}.json", source.kind);
    source.bytes = Bytes(input);
    // Nothing can be looked up here: an asset that refers to another one ends in an AssetError.
    source.resolve = [](std::string_view, std::string_view name) -> AssetPtr {
        throw AssetError("no asset " + std::string(name));
    };
    Refusable([&] { AssetKinds::Load(source); });
}

// Named arrays, because a string literal cannot be a template argument for a const char*
// parameter.
constexpr char TEMPLATE[] = "template";
constexpr char SCENE[] = "scene";
constexpr char MATERIAL[] = "material";
constexpr char CLIP[] = "clip";
constexpr char ANIMATOR[] = "animator";

// The array's length is deduced, so a new target needs just one more line. Names are what
// FindFuzzEntry compares, so they should stay unique: the first match wins.
constexpr std::array TARGETS{
    FuzzTarget{"frame", FuzzFrame},
    FuzzTarget{"schema", Schema},
    FuzzTarget{"pb", Protobuf},
    FuzzTarget{"table", Table},
    FuzzTarget{"table_source", TableSource},
    FuzzTarget{"ini", Ini},
    FuzzTarget{"json", JsonText},
    FuzzTarget{"zip", Zip},
    FuzzTarget{"bundle", Bundle},
    FuzzTarget{"res_pack", ResPack},
    FuzzTarget{"res_list", ResList},
    FuzzTarget{"template", AssetOfKind<TEMPLATE>},
    FuzzTarget{"scene", AssetOfKind<SCENE>},
    FuzzTarget{"material", AssetOfKind<MATERIAL>},
    FuzzTarget{"clip", AssetOfKind<CLIP>},
    FuzzTarget{"animator", AssetOfKind<ANIMATOR>},
    FuzzTarget{"action_set", ActionSets},
    FuzzTarget{"rich_text", RichTextMarkup},
};

}  // namespace

std::span<const FuzzTarget> FuzzTargets() {
    // The span points at a constant with static lifetime and stays valid for the whole run.
    return TARGETS;
}

// Compares whole names, case included. An unknown name gives a null entry, which the caller has to
// check before calling it.
FuzzEntry FindFuzzEntry(std::string_view name) {
    for (const FuzzTarget& target : TARGETS) {
        if (target.name == name) return target.entry;
    }
    return nullptr;
}

}  // namespace stage
