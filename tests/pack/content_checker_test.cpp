/*
 * Checks that content whose files name each other is refused before packing when one of those
 * names leads nowhere. The fixture writes a small set of tables, templates, atlas, animation,
 * mapping and script files that fit together. The table of cases then replaces one file at a time,
 * expects an error that gives the exact place, and restores the file. The last test carries the
 * script check over to patches, which need a signing key and a base package first.
 */
#include "pack/content_checker.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "pack/atlas_packer.h"
#include "pack/packer.h"
#include "pack/patch_packer.h"
#include "pack/update_signer.h"
#include "platform/crypto/signature.h"
#include "platform/util/file.h"
#include "platform/util/format.h"
#include "support/package_maker.h"

namespace stage {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::string_view UI_HEADER =
    "assetName\tassetPath\tlayer\tisPreload\tdestroyType\tuIStep\tisCloseCamera\topenAni\tcloseAni\topenAudio\t"
    "closeAudio\tflags\teventType\tmask\n";
// Read against the header, this gives layer Popup, openAni "Open", openAudio 1 and closeAudio 0.
// The Sound table has no row 0, yet the row is accepted, so 0 stands for no sound, while the 7 in
// a case below is an error.
constexpr std::string_view CARD_ROW = "Card\tui\tPopup\t0\t1\t\t0\tOpen\t\t1\t0\t\t0\t\n";
// `parent` is an index into this array, so node 2, the title, lies at Card/panel/title; the errors
// give both that path and /nodes/2.
constexpr std::string_view CARD = R"({"nodes": [
  {"name": "Card", "components": {"UIBehaviour": {"uiClass": "CardUI", "rootPath": "Card"}}},
  {"name": "panel", "parent": 0},
  {"name": "title", "parent": 1, "components": {"UIText": {"txtId": "hello"}}},
  {"name": "icon", "parent": 1, "components": {"UIImage": {"atlasName": "Icons", "spriteName": "star"}}}]})";
std::string UiTable(std::string_view rows) {
    return fmt::format("{}{}", UI_HEADER, rows);
}
// The section names a bundle, and the line maps an asset in it to an asset and its bundle, here to
// itself.
constexpr std::string_view MAPPING = "[UI/UIFx/Card]\nCardUI=CardUI=UI/UIFx/Card\n";

// A window with an open animation and sound, a text and an atlas picture, in two languages: content a team writes in
// its first week. Each test breaks one name in it.
class ContentCheckerTest : public testing::Test {
protected:
    ContentCheckerTest() {
        std::string wav =
            "RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\x08\0\0\0";
        wav.append(8, '\0');
        // The names form chains that the cases below break. The UI row leads to the template Card,
        // its uiClass to CardUI in the mapping of both languages, and that to the uifx file with
        // the group "Open". Sound 1, named by the row and by the uifx file, leads to Click. Popup
        // is both a UI layer and one of the sortingLayers; Tips, used below, is only a UI layer.
        maker.Add("project.json", R"({"sortingLayers": ["Default", "Normal", "Popup"]})")
            .Add("text/Cfg/UI.tsv", UiTable(CARD_ROW))
            .Add("text/Cfg/Sound.tsv",
                 "id\tassetPath\tassetName\tisLoop\tisMusic\tpriority\n1\tsounds\tClick\t0\t0\t0\n")
            .Add("text/Cfg/Text.tsv", "id\tdesc_cn\tdesc_en\nhello\t你好\tHello\n")
            .Add("text/Cfg/Resource.tsv", "id\tassetPath\tassetName\tspriteName\n1\tUI/UIAtlas\tIcons\tstar\n")
            .Add("bundles/sounds/Click.wav", wav)
            .Add("bundles/UI/UIAtlas/Icons.atlas/star.png", pack::EncodePng(Pixels({4, 4}, {255, 255, 0, 255})))
            .Add("bundles/ui/Card.template.json", CARD)
            .Add("bundles/UI/UIFx/Card/CardUI.uifx.json",
                 R"({"animGroups": [{"groupName": "Open", "uiAnimSettings": [{"aniName": "ping", "aniType": 9,
                     "value1": "1"}]}], "soundTyps": [{"soundType": 1, "uiSounds": [{"target": "icon", "soundId": 1}]}]})")
            .Add("text/Setting/Lang/cfg", "[Chinese]\nsuffix=_cn\n[English]\nsuffix=_en\n")
            .Add("text/Setting/Lang/rescnmapping", MAPPING)
            .Add("text/Setting/Lang/resenmapping", MAPPING)
            .Add("text/LuaScript/main.lua", "local ok = true\nreturn ok\n");
    }

    PackageMaker maker;
};

TEST_F(ContentCheckerTest, SoundContentPacks) {
    EXPECT_THAT(maker.Errors(), IsEmpty());
}

TEST_F(ContentCheckerTest, EachWrongNameIsRefusedWithItsPlace) {
    const std::string card(CARD);
    // `from` must occur in the card: otherwise find returns npos and replace throws
    // std::out_of_range. Only the first occurrence is changed.
    const auto replaced = [&](std::string_view from, std::string_view to) {
        std::string text = card;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        std::string_view file;
        std::string bytes;
        std::string_view error;
    } cases[] = {
        {"text/Cfg/UI.tsv", UiTable("Card\tuix\tPopup\t0\t1\t\t0\tOpen\t\t1\t0\t\t0\t\n"),
         "text/Cfg/UI.tsv:2: row Card, column assetPath: there is no bundle \"uix\""},
        {"text/Cfg/UI.tsv", UiTable("Card2\tui\tPopup\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n"),
         "text/Cfg/UI.tsv:2: row Card2, column assetName: no template \"Card2\" in bundle \"ui\""},
        {"text/Cfg/UI.tsv", UiTable("Card\tui\tTop\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n"),
         "text/Cfg/UI.tsv:2: row Card, column layer: \"Top\" is no UI layer (Billboard, Inter, Home, Normal, Info, "
         "Popup, Tips, Loading, Drag, Debug)"},
        {"text/Cfg/UI.tsv", UiTable("Card\tui\tTips\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n"),
         "text/Cfg/UI.tsv:2: row Card, column layer: \"Tips\" is no sorting layer of project.json"},
        {"text/Cfg/UI.tsv", UiTable("Card\tui\tPopup\t0\t1\t\t0\tOpen\tShut\t1\t0\t\t0\t\n"),
         "text/Cfg/UI.tsv:2: row Card, column closeAni: no group \"Shut\" in "
         "bundles/UI/UIFx/Card/CardUI.uifx.json"},
        {"text/Cfg/UI.tsv", UiTable("Card\tui\tPopup\t0\t1\t\t0\tOpen\t\t1\t7\t\t0\t\n"),
         "text/Cfg/UI.tsv:2: row Card, column closeAudio: there is no row 7 in the Sound table"},
        {"text/Setting/Lang/resenmapping", "[UI/UIFx/Card]\n",
         "text/Cfg/UI.tsv:2: row Card, column openAni: the window's animation asset \"CardUI\" of bundle "
         "\"UI/UIFx/Card\" is not listed in text/Setting/Lang/resenmapping: add \"CardUI=CardUI=UI/UIFx/Card\" to "
         "its section [UI/UIFx/Card]"},
        {"text/Setting/Lang/rescnmapping", "",
         "bundles/ui/Card.template.json: /nodes/0/components/UIBehaviour/uiClass (node Card): the animation asset "
         "\"CardUI\" of bundle \"UI/UIFx/Card\" is not listed in text/Setting/Lang/rescnmapping, so the window has "
         "no animations or widget sounds in that language: add \"CardUI=CardUI=UI/UIFx/Card\" to its section "
         "[UI/UIFx/Card]"},
        {"bundles/ui/Card.template.json", replaced(R"("uiClass": "CardUI", )", ""),
         "text/Cfg/UI.tsv:2: row Card, column openAni: the UIBehaviour of bundles/ui/Card.template.json names no "
         "uiClass, so the window has no animation asset"},
        {"text/Cfg/Sound.tsv", "id\tassetPath\tassetName\tisLoop\tisMusic\tpriority\n1\tsounds\tClack\t0\t0\t0\n",
         "text/Cfg/Sound.tsv:2: row 1, column assetName: no sound \"Clack\" in bundle \"sounds\""},
        {"bundles/ui/Card.template.json", replaced("\"hello\"", "\"helo\""),
         "bundles/ui/Card.template.json: /nodes/2/components/UIText/txtId (node Card/panel/title): there is no row "
         "\"helo\" in the Text table"},
        {"bundles/ui/Card.template.json", replaced("\"star\"", "\"moon\""),
         "bundles/ui/Card.template.json: /nodes/3/components/UIImage/spriteName (node Card/panel/icon): the atlas "
         "\"Icons\" of bundle \"UI/UIAtlas\" has no sprite \"moon\""},
        {"text/Setting/Lang/rescnmapping", fmt::format("{}[UI/UIAtlas]\nIcons=IconsCn\n", MAPPING),
         "text/Setting/Lang/rescnmapping:4: no asset \"IconsCn\" in bundle \"UI/UIAtlas\""},
        {"text/Cfg/Resource.tsv", "id\tassetPath\tassetName\tspriteName\n1\tUI/UIAtlas\tIcons\tsun\n",
         "text/Cfg/Resource.tsv:2: row 1, column spriteName: the atlas \"Icons\" of bundle \"UI/UIAtlas\" has no "
         "sprite \"sun\""},
        {"bundles/UI/UIFx/Card/CardUI.uifx.json", R"({"soundTyps": [{"soundType": 1, "uiSounds": [{"soundId": 3}]}]})",
         "bundles/UI/UIFx/Card/CardUI.uifx.json: /soundTyps/0/uiSounds/0/soundId: there is no row 3 in the Sound "
         "table"},
        {"text/LuaScript/main.lua", "local ok = \nreturn ok\n",
         "text/LuaScript/main.lua:2: unexpected symbol near 'return'"},
    };
    // The old bytes are put back after each case, so the next one starts from sound content, and
    // the check after the loop confirms it. Contains compares a whole message but allows others
    // beside it, since one missing name can break several references.
    for (const auto& [file, bytes, error] : cases) {
        SCOPED_TRACE(file);
        const fs::path path = maker.contentFolder() / file;
        const std::string before = ReadFile(path);
        maker.Add(file, bytes);
        const fs::path out = maker.contentFolder().parent_path() / "refused.pkg";
        EXPECT_THAT(pack::PackPackage(maker.contentFolder(), out), testing::Contains(error));
        EXPECT_FALSE(fs::exists(out));
        maker.Add(file, before);
    }
    EXPECT_THAT(maker.Errors(), IsEmpty());
}

TEST_F(ContentCheckerTest, APatchWithAScriptThatDoesNotCompileIsNotWritten) {
    const fs::path key = maker.contentFolder().parent_path() / "update.key";
    // The key file has to exist before the next line derives the public key from it. It lies
    // beside the content folder, so only the public half becomes content.
    pack::MakeUpdateKey(key);
    maker.Add("project.json", Format(R"({{"updateKey": "{0}"}})", PublicKeyOf(ReadFile(key))));
    maker.Add("resources/VersionTag.txt", R"({"version": 1, "resVersion": 1})");
    // The base is packed before the broken script is added, so it is the patch that meets the
    // error.
    const fs::path base = maker.Pack();
    maker.Add("text/LuaScript/game/hall.lua", "function Open()\n    if x then\nend\n");
    const fs::path out = maker.contentFolder().parent_path() / "out";
    const auto result = pack::PackPatch(maker.contentFolder(), base, out, {2, false, false, {key}});
    EXPECT_THAT(result.errors, ElementsAre("text/LuaScript/game/hall.lua:4: 'end' expected (to close 'function' at "
                                           "line 1) near '<eof>'"));
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace stage
