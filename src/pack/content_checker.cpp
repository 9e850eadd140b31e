/*
 * Checks that what the tables, templates, scenes, animation assets and language mappings name
 * really is in the content, and compiles Lua code to find syntax errors. CheckContentReferences
 * builds a Checker, whose constructor gathers the lookups (sorting layers, atlas folder, mappings)
 * that its Run then uses. It reads the filled ContentIndex and the package entries, so both must
 * be complete before the call. Problems are added to ContentErrors as lines of text and do not
 * stop the checks. An asset is looked up in the place where each language's mapping sends it, so a
 * window or sprite can fail for one language alone.
 */
#include "pack/content_checker.h"

#include <fmt/format.h>

#include <lua.hpp>

#include <algorithm>
#include <charconv>
#include <memory>
#include <set>
#include <span>

#include "config/cfg_tables.h"
#include "core/res/res_mgr.h"
#include "core/text/ini_parser.h"
#include "core/util/file_utility.h"
#include "platform/assets/asset.h"
#include "ui/window/ui_def.h"

namespace stage::pack {
namespace {

constexpr std::string_view SOUND_KINDS[] = {"wav", "ogg"};

// The whole text has to be a number that fits an int: "12" and "-3" are read, while "", "12a", "
// 12" and "+12" give nothing.
std::optional<int> IntOf(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Where an asset is looked up: its bundle and name after a language's relocation.
struct AssetPlace {
    std::string bundle, name;
};

// One language's mapping file ("Setting/Lang/res<suffix>mapping"), which relocates assets and lists the animation
// assets of windows.
struct Mapping {
    std::string file;  // in the content folder
    // Stays false when the settings hold no such file. The mapping is kept all the same, so that
    // windows can be reported as not listed in it.
    bool exists = false;
    INIParserEx ini;

    // A line "logo=logo_en=UI/B" in the section [UI/A] sends "logo" of UI/A to "logo_en" of UI/B.
    // The old bundle and name are passed as defaults, so an asset without a line stays where it
    // is.
    AssetPlace Relocate(std::string_view bundle, std::string_view name) const {
        if (bundle.empty() || name.empty() || !ini.IsSectionExist(bundle))
            return {std::string(bundle), std::string(name)};
        return {ini.GetStringEx(bundle, name, bundle), ini.GetString(bundle, name, name)};
    }
    // Stricter than Relocate: the asset needs a line with a bundle part, even if that line sends
    // it to where it already is.
    bool Lists(std::string_view bundle, std::string_view name) const {
        return !ini.GetStringEx(bundle, name, "").empty();
    }
};

// One use is one construction followed by one Run. It keeps references to the index and the
// errors, which must outlive it, while the entries are read in the constructor and not kept.
class Checker {
public:
    Checker(const ContentIndex& index, const Entries& entries, ContentErrors& errors) : _index(index), _errors(errors) {
        ReadProject(entries);
        ReadEnv();
        ReadMappings();
    }

    // The order of the calls is the order in which the errors are listed. Only the content's own
    // JSON files are walked here; those that the packer made serve as targets of lookups.
    void Run() {
        CheckUiRows();
        CheckSoundRows();
        CheckResourceRows();
        for (const JsonFile& file : _index.jsonFiles) {
            const auto kind = AssetKinds::NameAndKind(file.file).second;
            if (kind == "template" || kind == "scene") CheckNodeFile(file);
            if (kind == "uifx") CheckAnimationAsset(file);
        }
        CheckMappingTargets();
    }

private:
    // --- what the checks look things up in

    void ReadProject(const Entries& entries) {
        // Without the entry `_sortingLayers` stays empty, and CheckUiRows then skips its test
        // against the project's layers.
        const auto found = entries.find("project.json");
        if (found == entries.end()) return;
        try {
            const Json project = Json::Parse(found->second);
            // A project that names no sorting layers draws everything in Default, in the order of the sorting
            // orders alone; one that names some must name each layer of its windows.
            if (const Json* layers = project.IsObject() ? project.Find("sortingLayers") : nullptr;
                layers && layers->IsArray()) {
                // From here on the set is not empty, which is what turns on the sorting layer test
                // in CheckUiRows.
                _sortingLayers.insert("Default");
                for (const Json& layer : layers->AsArray()) {
                    if (layer.IsString()) _sortingLayers.insert(layer.AsString());
                }
            }
        } catch (const JsonError&) {
            // reported where project.json is packed
        }
    }

    void ReadEnv() {
        for (const JsonFile& file : _index.jsonFiles) {
            // An empty bundle marks a built-in resource, so a file of the same name inside a
            // bundle is not taken for the environment.
            if (!file.bundle.empty() || !file.file.starts_with("resources/Internal/Env/env.")) continue;
            try {
                const Json env = Json::Parse(file.bytes);
                if (const Json* path = env.IsObject() ? env.Find("UIAtlasPath") : nullptr; path && path->IsString()) {
                    // Replaces the default folder, which stays in force when no environment file
                    // gives a string here.
                    _uiAtlasPath = path->AsString();
                }
            } catch (const JsonError&) {
            }
        }
    }

    // The mapping file of each language that the settings give a suffix, or the one of no suffix when none does.
    void ReadMappings() {
        INIParser languages;
        if (const auto found = _index.settings.find("Lang/cfg"); found != _index.settings.end()) {
            languages.Parse("LangSetting", found->second.text);
        }
        // A set, so that languages sharing a suffix share one Mapping and a problem is not looked
        // for twice.
        std::set<std::string> files;
        for (const EnumNames::Entry& language : NamesOf(LangType{}).entries()) {
            if (language.value == static_cast<int64_t>(LangType::Default)) continue;
            // Each language has a section under its enum name; one without a suffix adds no
            // mapping file.
            const std::string suffix = languages.GetString(language.name, "suffix", "");
            if (!suffix.empty()) files.insert(MappingPath(suffix));
        }
        // Thanks to this fallback `_mappings` holds at least one entry. ProblemOfAtlas depends on
        // that, because it looks up atlases only inside its loop over the mappings.
        if (files.empty()) files.insert(MappingPath(""));
        for (const std::string& path : files) {
            // This reference is good for the current round only, since the next emplace_back may
            // move the elements.
            Mapping& mapping = _mappings.emplace_back();
            // CheckMappingTargets cuts the same prefix off again to find the text in the settings,
            // so the two must stay alike.
            mapping.file = "text/Setting/" + path;
            if (const auto found = _index.settings.find(path); found != _index.settings.end()) {
                mapping.exists = true;
                if (!found->second.text.empty()) mapping.ini.Parse(found->second.text);
            }
        }
    }

    static std::string MappingPath(std::string_view suffix) {
        while (suffix.starts_with('_')) suffix.remove_prefix(1);
        while (suffix.ends_with('_')) suffix.remove_suffix(1);
        // The suffixes "_en_" and "en" both lead to "Lang/resenmapping"; an empty one leads to
        // "Lang/resmapping".
        return fmt::format("Lang/res{}mapping", suffix);
    }

    // The kind of the asset, or empty when the bundle has no such asset.
    std::string_view KindOf(std::string_view bundle, std::string_view name) const {
        // The result is a view into the index, not a copy, so it is valid as long as the index is
        // unchanged.
        const auto found = _index.kinds.find(bundle);
        if (found == _index.kinds.end()) return {};
        const auto asset = found->second.find(name);
        return asset == found->second.end() ? std::string_view() : std::string_view(asset->second);
    }

    // Empty when the bundle holds an asset of one of the kinds, else why not.
    std::string MissingAsset(std::string_view bundle, std::string_view name, std::span<const std::string_view> kinds,
                             std::string_view what) const {
        // The tests go from the bundle to the name to the kind, so the message names the first
        // thing that is wrong.
        if (!_index.kinds.contains(bundle)) return fmt::format("there is no bundle \"{}\"", bundle);
        const std::string_view kind = KindOf(bundle, name);
        if (kind.empty()) return fmt::format("no {} \"{}\" in bundle \"{}\"", what, name, bundle);
        if (std::ranges::find(kinds, kind) == kinds.end()) {
            return fmt::format("\"{}\" in bundle \"{}\" is a {} asset, not a {}", name, bundle, kind, what);
        }
        return "";
    }

    // Searches the packer's own JSON files too, because the atlases made from atlas folders are
    // kept there. The folder is cut off the path before the name is compared. The pointer refers
    // into the index; null means that no such asset exists.
    const JsonFile* FindJson(std::string_view bundle, std::string_view name, std::string_view kind) const {
        for (const auto* files : {&_index.jsonFiles, &_index.madeJsonFiles}) {
            for (const JsonFile& file : *files) {
                if (file.bundle != bundle) continue;
                const auto [fileName, fileKind] = AssetKinds::NameAndKind(file.file.substr(file.file.rfind('/') + 1));
                if (fileName == name && fileKind == kind) return &file;
            }
        }
        return nullptr;
    }

    // Nothing is cached, so each call parses the bytes again. Callers treat a file that cannot be
    // parsed like one without the members they look for.
    static std::optional<Json> Parse(const JsonFile& file) {
        try {
            return Json::Parse(file.bytes);
        } catch (const JsonError&) {
            return std::nullopt;  // reported by the syntax check of every JSON asset
        }
    }

    // The sprite names of an atlas asset, or nothing when it has none.
    std::optional<std::set<std::string, std::less<>>> SpritesOf(std::string_view bundle, std::string_view name) const {
        // No value means that there is no such atlas, while an empty set means that there is one
        // from which no sprite names could be read. ProblemOfAtlas words its message by this
        // difference.
        const JsonFile* file = FindJson(bundle, name, "atlas");
        if (!file) return std::nullopt;
        std::set<std::string, std::less<>> names;
        if (const auto json = Parse(*file); json && json->IsObject()) {
            if (const Json* sprites = json->Find("sprites"); sprites && sprites->IsArray()) {
                for (const Json& sprite : sprites->AsArray()) {
                    const Json* spriteName = sprite.IsObject() ? sprite.Find("name") : nullptr;
                    if (spriteName && spriteName->IsString()) names.insert(spriteName->AsString());
                }
            }
        }
        return names;
    }

    // What is wrong with a reference to a sprite of an atlas, and whether it is the sprite (not the atlas).
    struct AtlasProblem {
        std::string message;
        // Lets the caller put the error on the sprite's column or field instead of the atlas's.
        bool ofSprite = false;
    };

    // What is wrong with the sprite `sprite` of the atlas `name` in `bundle`, looked up in every language; nothing
    // when nothing is.
    std::optional<AtlasProblem> ProblemOfAtlas(std::string_view bundle, std::string_view name,
                                               std::string_view sprite) const {
        for (const Mapping& mapping : _mappings) {
            // The lookup happens at the relocated place. The message then says which mapping file
            // sent it there, since the name in it may differ from the one in the table or
            // template.
            const AssetPlace place = mapping.Relocate(bundle, name);
            const bool moved = place.bundle != bundle || place.name != name;
            const std::string by = moved ? fmt::format(" (where {} sends \"{}\")", mapping.file, name) : "";
            const auto sprites = SpritesOf(place.bundle, place.name);
            if (!sprites) {
                return AtlasProblem{fmt::format("no atlas \"{}\" in bundle \"{}\"{}", place.name, place.bundle, by)};
            }
            // An empty sprite name asks for the atlas alone. The first language with a problem
            // ends the search, so a reference gets at most one message.
            if (!sprite.empty() && !sprites->contains(sprite)) {
                return AtlasProblem{fmt::format("the atlas \"{}\" of bundle \"{}\"{} has no sprite \"{}\"", place.name,
                                                place.bundle, by, sprite),
                                    true};
            }
        }
        return std::nullopt;
    }

    // --- tables

    template <class Row>
    struct RowReader {
        // Null when the content has no such table. Callers test this before they go over the rows,
        // and AddRowError relies on it.
        const ContentIndex::Table* table = nullptr;
        // A column's position in this list is the position of its cell in a row.
        std::vector<std::string_view> names = CfgColumnNames<Row>();

        std::string_view Cell(const TableSourceRow& row, std::string_view column) const {
            const auto at = std::ranges::find(names, column) - names.begin();
            // A row may be shorter than the list of columns: asking for the third column of a row
            // with two cells gives empty text.
            return static_cast<size_t>(at) < row.cells.size() ? std::string_view(row.cells[at]) : std::string_view();
        }
    };

    template <class Row>
    RowReader<Row> Rows() const {
        RowReader<Row> reader;
        if (const auto found = _index.tables.find(Row::TABLE.name); found != _index.tables.end()) {
            reader.table = &found->second;
        }
        return reader;
    }

    template <class Row>
    void AddRowError(const RowReader<Row>& reader, const TableSourceRow& row, std::string_view column,
                     std::string_view message) {
        const std::string_view key = row.cells.empty() ? std::string_view() : std::string_view(row.cells[0]);
        _errors.Add(fmt::format("{}:{}: row {}, column {}: {}", reader.table->file, row.line, key, column, message));
    }

    template <class Row>
    bool HasRow(std::string_view key) const {
        const auto reader = Rows<Row>();
        // Without the table no row exists, so any id that is looked up in it is reported.
        if (!reader.table) return false;
        return std::ranges::any_of(reader.table->rows, [&](const TableSourceRow& row) {
            if (row.cells.empty()) return false;
            if constexpr (std::is_same_v<CfgKey<Row>, int>) {
                // Numbers are compared, not texts, so "007" matches 7. The key passed in must be a
                // number here, because two texts that are not numbers would compare equal;
                // SoundProblem tests that beforehand, and CheckAnimationAsset passes a converted
                // integer.
                return IntOf(row.cells[0]) == IntOf(key);
            } else {
                return row.cells[0] == key;
            }
        });
    }

    // Whether the row's `assetPath` and `assetName` name an asset of one of the kinds; when not, the row error says
    // why.
    template <class Row>
    bool CheckRowAsset(const RowReader<Row>& rows, const TableSourceRow& row, std::span<const std::string_view> kinds,
                       std::string_view what) {
        const std::string_view bundle = rows.Cell(row, "assetPath"), name = rows.Cell(row, "assetName");
        const std::string missing = MissingAsset(bundle, name, kinds, what);
        if (missing.empty()) return true;
        // The error goes to the path column when the bundle itself is unknown, else to the name
        // column, also when the asset has the wrong kind.
        AddRowError(rows, row, _index.kinds.contains(bundle) ? "assetName" : "assetPath", missing);
        return false;
    }

    // Empty when `id` is no sound or names a Sound row, else why not.
    std::string SoundProblem(std::string_view id) const {
        const auto number = IntOf(id);
        // "0" and negative numbers mean no sound and pass. "7" has to be a row of the Sound table.
        // An empty cell is not a number, so it is reported by the next line.
        if (number && *number <= 0) return "";
        if (!number) return fmt::format("\"{}\" is no Sound id", id);
        if (!HasRow<SoundCfg>(id)) return fmt::format("there is no row {} in the Sound table", *number);
        return "";
    }

    // Goes on after a bad column, so one row can give several errors. What depends on the template
    // is skipped when the template was not found.
    void CheckUiRows() {
        const auto rows = Rows<UICfg>();
        if (!rows.table) return;
        const auto& layerNames = NamesOf(UILayerType{}).entries();
        for (const TableSourceRow& row : rows.table->rows) {
            static constexpr std::string_view TEMPLATE[] = {"template"};
            const bool hasTemplate = CheckRowAsset(rows, row, TEMPLATE, "template");

            const std::string_view layer = rows.Cell(row, "layer");
            // The layer has to be a name of UILayerType first; only then is it compared with the
            // project's sorting layers, so a row gets at most one error for it.
            if (std::ranges::none_of(layerNames, [&](const EnumNames::Entry& entry) { return entry.name == layer; })) {
                std::string names;
                for (const auto& entry : layerNames) names += (names.empty() ? "" : ", ") + std::string(entry.name);
                AddRowError(rows, row, "layer", fmt::format("\"{}\" is no UI layer ({})", layer, names));
            } else if (!_sortingLayers.empty() && !_sortingLayers.contains(layer)) {
                AddRowError(rows, row, "layer", fmt::format("\"{}\" is no sorting layer of project.json", layer));
            }

            for (const char* column : {"openAudio", "closeAudio"}) {
                if (auto problem = SoundProblem(rows.Cell(row, column)); !problem.empty()) {
                    AddRowError(rows, row, column, problem);
                }
            }

            // Null when the template was already reported, which makes AnimationProblem keep quiet
            // instead of adding a second error for the same cause.
            const JsonFile* templateFile =
                hasTemplate ? FindJson(rows.Cell(row, "assetPath"), rows.Cell(row, "assetName"), "template") : nullptr;
            for (const char* column : {"openAni", "closeAni"}) {
                const std::string_view group = rows.Cell(row, column);
                // An empty cell means that the window plays no group, so it needs no animation
                // asset for this column.
                if (group.empty()) continue;
                if (auto problem = AnimationProblem(templateFile, group); !problem.empty()) {
                    AddRowError(rows, row, column, problem);
                }
            }
        }
    }

    // The window's animation asset as its template's root names it in its UIBehaviour: the `uiClass` in the bundle
    // of its `rootPath` below UI/UIFx.
    struct WindowAnimation {
        // Tells a root without the component from one whose component names no class;
        // AnimationProblem has a message for each.
        bool hasBehaviour = false;
        std::string bundle, name;
    };

    static WindowAnimation WindowAnimationOf(const std::optional<Json>& json) {
        WindowAnimation found;
        const Json* nodes = json && json->IsObject() ? json->Find("nodes") : nullptr;
        // Looks at the first node alone, which is taken as the root. Any other shape of JSON gives
        // the empty result instead of an error.
        if (!nodes || !nodes->IsArray() || nodes->AsArray().empty() || !nodes->AsArray()[0].IsObject()) return found;
        const Json* components = nodes->AsArray()[0].Find("components");
        const Json* behaviour = components && components->IsObject() ? components->Find("UIBehaviour") : nullptr;
        if (!behaviour || !behaviour->IsObject()) return found;
        // A field that is absent or is no string reads as empty text.
        const auto text = [&](const char* field) {
            const Json* value = behaviour->Find(field);
            return value && value->IsString() ? value->AsString() : std::string();
        };
        found.hasBehaviour = true;
        found.name = text("uiClass");
        found.bundle = FileUtility::CombinePath("UI/UIFx", text("rootPath"));
        return found;
    }

    // What a mapping file that does not list a window's animation asset needs.
    static std::string ListingOf(const WindowAnimation& asset) {
        // The suggested line sends the asset to itself: "Shop" in bundle "UI/UIFx/Main" gives
        // "Shop=Shop=UI/UIFx/Main". That is enough for Lists to find it, and Relocate leaves it in
        // place.
        return fmt::format("add \"{}={}={}\" to its section [{}]", asset.name, asset.name, asset.bundle, asset.bundle);
    }

    // Empty when the window of the template plays the group in every language, else why not.
    std::string AnimationProblem(const JsonFile* templateFile, std::string_view group) const {
        if (!templateFile) return "";  // its template is reported missing
        const WindowAnimation window = WindowAnimationOf(Parse(*templateFile));
        if (!window.hasBehaviour) {
            return fmt::format("the root of {} has no UIBehaviour, so no animation asset", templateFile->file);
        }
        if (window.name.empty()) {
            return fmt::format("the UIBehaviour of {} names no uiClass, so the window has no animation asset",
                               templateFile->file);
        }
        const std::string& bundle = window.bundle;
        const std::string& uiClass = window.name;
        for (const Mapping& mapping : _mappings) {
            // Being in the content is not enough: an asset that the mapping does not list counts
            // as a problem even if it exists. Only a listed one is followed to its relocated place
            // and searched for the group.
            if (!mapping.Lists(bundle, uiClass)) {
                return fmt::format("the window's animation asset \"{}\" of bundle \"{}\" is not listed in {}{}: {}",
                                   uiClass, bundle, mapping.file, mapping.exists ? "" : ", which does not exist",
                                   ListingOf(window));
            }
            const AssetPlace place = mapping.Relocate(bundle, uiClass);
            const JsonFile* asset = FindJson(place.bundle, place.name, "uifx");
            if (!asset) {
                return fmt::format("no animation asset \"{}\" in bundle \"{}\" (where {} sends it)", place.name,
                                   place.bundle, mapping.file);
            }
            if (!HasGroup(*asset, group)) {
                return fmt::format("no group \"{}\" in {}", group, asset->file);
            }
        }
        return "";
    }

    // An asset that cannot be parsed or has no "animGroups" list counts as not having the group.
    static bool HasGroup(const JsonFile& asset, std::string_view group) {
        const auto json = Parse(asset);
        const Json* groups = json && json->IsObject() ? json->Find("animGroups") : nullptr;
        if (!groups || !groups->IsArray()) return false;
        return std::ranges::any_of(groups->AsArray(), [&](const Json& entry) {
            const Json* name = entry.IsObject() ? entry.Find("groupName") : nullptr;
            return name && name->IsString() && name->AsString() == group;
        });
    }

    void CheckSoundRows() {
        const auto rows = Rows<SoundCfg>();
        if (!rows.table) return;
        // The result can be ignored, because CheckRowAsset adds the error itself.
        for (const TableSourceRow& row : rows.table->rows) CheckRowAsset(rows, row, SOUND_KINDS, "sound");
    }

    void CheckResourceRows() {
        const auto rows = Rows<ResourceCfg>();
        if (!rows.table) return;
        for (const TableSourceRow& row : rows.table->rows) {
            // An empty sprite cell leaves just the atlas to be checked, but the atlas has to exist
            // for each row.
            if (const auto problem = ProblemOfAtlas(rows.Cell(row, "assetPath"), rows.Cell(row, "assetName"),
                                                    rows.Cell(row, "spriteName"))) {
                AddRowError(rows, row, problem->ofSprite ? "spriteName" : "assetName", problem->message);
            }
        }
    }

    // --- templates and scenes

    void AddJsonError(const JsonFile& file, const Json& json, const std::string& pointer, std::string_view message) {
        // NodeOfPointer brings its own leading space, so the place reads
        // "/nodes/2/components/UIText/txtId (node Root/Panel/Title)". It adds nothing for a
        // pointer that does not lead into "nodes".
        _errors.Add(fmt::format("{}: {}{}: {}", file.file, pointer, NodeOfPointer(json, pointer), message));
    }

    void CheckNodeFile(const JsonFile& file) {
        const auto json = Parse(file);
        const Json* nodes = json && json->IsObject() ? json->Find("nodes") : nullptr;
        if (!nodes || !nodes->IsArray()) return;
        // Scenes are left out, since only a template is checked as a window with an animation
        // asset.
        if (AssetKinds::NameAndKind(file.file).second == "template") CheckListedAnimationAsset(file, json);
        // The position in the list is part of the pointer, so nodes that are skipped must still be
        // counted.
        for (size_t index = 0; index < nodes->AsArray().size(); ++index) {
            const Json& node = nodes->AsArray()[index];
            const Json* components = node.IsObject() ? node.Find("components") : nullptr;
            if (!components || !components->IsObject()) continue;
            const std::string at = fmt::format("/nodes/{}/components", index);
            // Gives empty text when the component or the field is absent or the value is no
            // string; the checks below take that as nothing to check.
            const auto field = [&](const char* component, const char* name) -> std::string {
                const Json* fields = components->Find(component);
                const Json* value = fields && fields->IsObject() ? fields->Find(name) : nullptr;
                return value && value->IsString() ? value->AsString() : std::string();
            };
            if (const std::string txtId = field("UIText", "txtId"); !txtId.empty() && !HasRow<TextCfg>(txtId)) {
                AddJsonError(file, *json, at + "/UIText/txtId",
                             fmt::format("there is no row \"{}\" in the Text table", txtId));
            }
            // A component's sprite of an atlas in `folder`.
            const auto checkSprite = [&](const char* component, std::string_view folder) {
                const std::string atlas = field(component, "atlasName");
                // Without an atlas name there is nothing to look up, and that includes nodes that
                // lack the component.
                if (atlas.empty()) return;
                if (const auto problem = ProblemOfAtlas(folder, atlas, field(component, "spriteName"))) {
                    AddJsonError(file, *json,
                                 fmt::format("{}/{}/{}", at, component, problem->ofSprite ? "spriteName" : "atlasName"),
                                 problem->message);
                }
            };
            // The two components find their atlas folder differently: UIImage uses the one folder
            // from the environment, while SpriteRendererAgent names its own in "atlasPath".
            checkSprite("UIImage", _uiAtlasPath);
            checkSprite("SpriteRendererAgent", field("SpriteRendererAgent", "atlasPath"));
        }
    }

    // A window whose animation asset is in the content, but which a language's mapping does not list, has neither
    // animations nor widget sounds in that language.
    void CheckListedAnimationAsset(const JsonFile& file, const std::optional<Json>& json) {
        const WindowAnimation window = WindowAnimationOf(json);
        // A window whose asset is not in the content is passed over here; CheckUiRows reports it
        // if a row asks for one of its groups.
        if (window.name.empty() || !FindJson(window.bundle, window.name, "uifx")) return;
        for (const Mapping& mapping : _mappings) {
            // Unlike AnimationProblem, this goes through the remaining languages as well and adds
            // an error for each one that lacks the line.
            if (mapping.Lists(window.bundle, window.name)) continue;
            // `json` has a value here, because WindowAnimationOf finds a name only in a file that
            // was parsed.
            AddJsonError(file, *json, "/nodes/0/components/UIBehaviour/uiClass",
                         fmt::format("the animation asset \"{}\" of bundle \"{}\" is not listed in {}, so the window "
                                     "has no animations or widget sounds in that language: {}",
                                     window.name, window.bundle, mapping.file, ListingOf(window)));
        }
    }

    // --- animation assets

    void CheckAnimationAsset(const JsonFile& file) {
        const auto json = Parse(file);
        if (!json || !json->IsObject()) return;
        // Hands over the position in the full list, counting entries that are no objects, so that
        // the pointers in the messages match the file. A list that is absent has nothing to visit.
        const auto each = [](const Json* list, auto visit) {
            if (!list || !list->IsArray()) return;
            for (size_t index = 0; index < list->AsArray().size(); ++index) {
                if (list->AsArray()[index].IsObject()) visit(list->AsArray()[index], index);
            }
        };
        each(json->Find("animGroups"), [&](const Json& group, size_t g) {
            each(group.Find("uiAnimSettings"), [&](const Json& step, size_t s) {
                const Json* type = step.Find("aniType");
                const Json* value = step.Find("value1");
                // Only a step with "aniType" 9 has its "value1" read as a Sound id. It is text
                // there, so SoundProblem also reports one that is no number.
                if (!type || !type->IsInteger() || type->AsInt() != 9 || !value || !value->IsString()) return;
                if (auto problem = SoundProblem(value->AsString()); !problem.empty()) {
                    _errors.Add(
                        fmt::format("{}: /animGroups/{}/uiAnimSettings/{}/value1: {}", file.file, g, s, problem));
                }
            });
        });
        // Here the id is a JSON integer, unlike "value1" above; one that is absent or of another
        // type is passed over.
        each(json->Find("soundTyps"), [&](const Json& type, size_t t) {
            each(type.Find("uiSounds"), [&](const Json& sound, size_t s) {
                const Json* id = sound.Find("soundId");
                // 1 means that the widget plays no sound for the event.
                if (!id || !id->IsInteger() || id->AsInt() <= 1 || HasRow<SoundCfg>(std::to_string(id->AsInt()))) {
                    return;
                }
                _errors.Add(fmt::format("{}: /soundTyps/{}/uiSounds/{}/soundId: there is no row {} in the Sound table",
                                        file.file, t, s, id->AsInt()));
            });
        });
    }

    // --- the mappings themselves

    void CheckMappingTargets() {
        // Goes through the raw text because the messages need line numbers, but asks the parsed
        // mapping for the target, so that the check judges what the lookups will get.
        for (const Mapping& mapping : _mappings) {
            if (!mapping.exists) continue;
            // Is found for sure, since `exists` was set from this same map.
            const auto found = _index.settings.find(mapping.file.substr(std::string_view("text/Setting/").size()));
            int line = 0;
            std::string section;
            for (std::string_view rest = found->second.text; !rest.empty();) {
                const size_t end = rest.find('\n');
                std::string_view text = rest.substr(0, end);
                // The last line may lack a line break; the rest is then used up whole and the loop
                // ends.
                rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
                ++line;
                if (text.ends_with('\r')) text.remove_suffix(1);
                if (text.starts_with('[') && text.find(']') != std::string_view::npos) {
                    // Takes what stands between the first character and the last "]": in
                    // "[UI/Main]" that bracket is at 8, so 7 characters are taken.
                    section = text.substr(1, text.rfind(']') - 1);
                    continue;
                }
                const size_t equals = text.find('=');
                // Passes over blank lines, comments and lines before the first section, none of
                // which can relocate an asset.
                if (equals == std::string_view::npos || text.starts_with("//") || section.empty()) continue;
                const std::string key(text.substr(0, equals));
                const AssetPlace place = mapping.Relocate(section, key);
                // Lines that leave an asset where it is, as ListingOf suggests them, are not
                // checked here.
                if (place.bundle == section && place.name == key) continue;
                const std::string_view kind = KindOf(section, key);
                if (!_index.kinds.contains(place.bundle)) {
                    _errors.Add(fmt::format("{}:{}: there is no bundle \"{}\"", mapping.file, line, place.bundle));
                } else if (KindOf(place.bundle, place.name).empty()) {
                    _errors.Add(fmt::format("{}:{}: no asset \"{}\" in bundle \"{}\"", mapping.file, line, place.name,
                                            place.bundle));
                } else if (!kind.empty() && KindOf(place.bundle, place.name) != kind) {
                    _errors.Add(fmt::format("{}:{}: \"{}\" of bundle \"{}\" is a {} asset, where \"{}\" is a {}",
                                            mapping.file, line, place.name, place.bundle,
                                            KindOf(place.bundle, place.name), key, kind));
                }
            }
        }
    }

    const ContentIndex& _index;
    ContentErrors& _errors;
    std::set<std::string, std::less<>> _sortingLayers;
    // Used when ReadEnv finds no path in the environment file.
    std::string _uiAtlasPath = "UI/UIAtlas";
    std::vector<Mapping> _mappings;
};

}  // namespace

std::optional<std::string> LuaSyntaxError(std::string_view file, std::string_view code) {
    // A new Lua state for each call, closed on every way out by the deleter.
    const std::unique_ptr<lua_State, decltype(&lua_close)> L(luaL_newstate(), &lua_close);
    if (!L) return fmt::format("{}: the Lua VM could not start", file);
    // Lua takes a chunk name that starts with "@" as a file name, so its messages begin with the
    // file and the line.
    const std::string chunkName = fmt::format("@{}", file);
    // Compiles the code without running it; 0 means success.
    if (luaL_loadbuffer(L.get(), code.data(), code.size(), chunkName.c_str()) == 0) return std::nullopt;
    size_t length = 0;
    const char* message = lua_tolstring(L.get(), -1, &length);
    // The text belongs to the Lua state, so it is copied before the state is closed on return.
    return message ? std::string(message, length) : fmt::format("{}: does not compile", file);
}

// The index must already hold the packed bundles, tables and settings, and the entries
// project.json, or its sorting layers are not checked.
void CheckContentReferences(const ContentIndex& index, const Entries& entries, ContentErrors& errors) {
    Checker(index, entries, errors).Run();
}

std::string NodeOfPointer(const Json& nodeFile, std::string_view pointer) {
    constexpr std::string_view NODES = "/nodes/";
    if (!pointer.starts_with(NODES) || !nodeFile.IsObject()) return "";
    pointer.remove_prefix(NODES.size());
    // Takes the number up to the next slash, or up to the end for a pointer such as "/nodes/2".
    const auto index = IntOf(pointer.substr(0, pointer.find('/')));
    const Json* nodes = nodeFile.Find("nodes");
    if (!index || !nodes || !nodes->IsArray()) return "";
    const auto& list = nodes->AsArray();
    std::string path;
    // Walks up by the parents, which always come earlier; a loop or a bad index ends the walk.
    for (int at = *index, steps = 0; at >= 0 && static_cast<size_t>(at) < list.size() && steps <= *index; ++steps) {
        const Json* name = list[at].IsObject() ? list[at].Find("name") : nullptr;
        // Each parent is put in front: if node 2 "Title" has parent 1 "Panel", whose parent is 0
        // "Root", the path grows from "Title" to "Root/Panel/Title". A node without a name shows
        // as "?".
        path = (name && name->IsString() ? name->AsString() : "?") + (path.empty() ? "" : "/" + path);
        const Json* parent = list[at].IsObject() ? list[at].Find("parent") : nullptr;
        const int next = parent && parent->IsInteger() ? parent->AsInt() : -1;
        // The walk goes on only to a smaller index, so it must end; a node without a parent gives
        // -1, which fails the loop's condition.
        if (next >= at) break;
        at = next;
    }
    return path.empty() ? "" : fmt::format(" (node {})", path);
}

}  // namespace stage::pack
