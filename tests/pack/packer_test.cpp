/*
 * Packs small content folders built by PackageMaker and checks either the bytes of the resulting
 * package or the list of errors. The tests on good content open the package as a zip archive and
 * read entries back, unscrambling those that are stored scrambled. The tests on bad content
 * compare messages that name the file and, where there is one, the line or the place inside the
 * JSON. A maker keeps its content folder between calls, so a test can pack, change a file and pack
 * again.
 */
#include "pack/packer.h"

#include <gmock/gmock.h>

#include "pack/atlas_packer.h"
#include "platform/archive/zip_archive.h"
#include "platform/assets/asset.h"
#include "platform/util/file.h"
#include "platform/util/format.h"
#include "platform/util/json.h"
#include "platform/util/md5.h"
#include "platform/util/scramble.h"
#include "support/package_maker.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// The unscrambled text file that the client reads under a logical path.
Bytes TextFile(const ZipArchive& package, std::string_view logicalPath) {
    // A text file is stored under the MD5 of its logical path, so a path that differs in one
    // character finds no entry. The tests therefore also pin how the packer derives that path from
    // the file name.
    return Unscramble(package.Read(Format("assets/BinFile/{0}.bytes", Md5Hex(logicalPath))));
}

// A bundle is itself an archive stored as one entry of the package, so it is opened from memory.
// The names keep the order of the archive, which lets callers check the order too.
std::vector<std::string> NamesIn(const Bytes& bundle) {
    std::vector<std::string> names;
    const auto archive = ZipArchive::OpenBytes(bundle, "bundle");
    for (const auto& entry : archive.entries()) names.push_back(entry.name);
    return names;
}

TEST(PackerTest, TextFilesAreHashedAsTheClientAsksForThem) {
    PackageMaker maker;
    maker.Add("text/LuaScript/main.lua", "print(1)")
        .Add("text/LuaScript/fwk/a.lua.lua", "-- twice")
        .Add("text/LuaScript/x.l.luaua.lua", "-- joined")
        .Add("text/Cfg/GameSet.tsv", "id\tfield\tdefVal\n1\tAda\t0.5\n")
        .Add("text/Setting/Lang/cfg", "[Lang]")
        .Add("text/ActionSet/Hero01.xml", "<actions/>");
    const auto package = ZipArchive::OpenFile(maker.Pack());
    EXPECT_EQ(TextFile(package, "LuaScript/main"), "print(1)");
    EXPECT_EQ(TextFile(package, "LuaScript/fwk/a"), "-- twice");
    // Cutting ".lua" out of "x.l.luaua.lua" in one pass leaves "x", ".l" and "ua", which join to
    // "x.lua". A second pass would shorten that to "x", and the lookup here would fail.
    EXPECT_EQ(TextFile(package, "LuaScript/x.lua"), "-- joined") << "an ending formed by a cut is kept";
    // The header row comes through unchanged, while the id 1 of the data row is stored as 01.
    EXPECT_EQ(TextFile(package, "Cfg/GameSet"), "id\tfield\tdefVal\n01\tAda\t0.5\n");
    EXPECT_EQ(TextFile(package, "Setting/Lang/cfg"), "[Lang]");
    // Unlike .lua and .tsv, the .xml ending stays part of the logical path.
    EXPECT_EQ(TextFile(package, "ActionSet/Hero01.xml"), "<actions/>");
}

TEST(PackerTest, TablesAreCheckedAgainstTheirDeclarationByFileAndLine) {
    PackageMaker maker;
    maker.Add("text/Cfg/GameSet.tsv", "id\tfield\tdefVal\n1\ta\t0.5\n\n1\tb\t0.5\n2\t\"q\"\n3\tc\tx\n")
        .Add("text/Cfg/Nothing.tsv", "id\n1\n");
    EXPECT_THAT(maker.Errors(),
                testing::IsSupersetOf({HasSubstr("text/Cfg/GameSet.tsv:4:"), HasSubstr("text/Cfg/GameSet.tsv:5:"),
                                       HasSubstr("text/Cfg/GameSet.tsv:6:"),
                                       HasSubstr("text/Cfg/Nothing.tsv:1: there is no table named Nothing")}));
    maker.Add("text/Cfg/Nothing.tsv", "").Add("text/Cfg/GameSet.tsv", "id\tfield\tdefVal\n1\t\"a\"\"b\t0.5\n");
    // The empty file must go as well, since a table of that name is not declared whatever the file
    // holds.
    std::filesystem::remove(maker.contentFolder() / "text/Cfg/Nothing.tsv");
    EXPECT_THAT(maker.Errors(), testing::IsEmpty()) << "a cell that starts with a quote is text as it stands";
}

TEST(PackerTest, BundlesAndTheirDependenciesFollowTheReferences) {
    PackageMaker maker;
    // An empty bundle name means the bundle that the file itself is in, so "self" adds no
    // dependency to ui/hero.
    maker
        .Add("bundles/ui/hero/Hero.json", R"({"icon": {"bundle": "atlas/common", "asset": "icons"},
                                               "self": {"bundle": "", "asset": "Notes"}})")
        .Add("bundles/ui/hero/Notes.txt", "notes")
        .Add("bundles/atlas/common/icons.json", R"([{"font": {"bundle": "fonts", "asset": "main"}}])")
        .Add("bundles/fonts/main.json", "{}")
        .Add("bundles/fonts/.DS_Store", "ignored")
        .Add("resources/VersionTag.txt", R"({"version": 1})")
        .Add("resources/Internal/g.txt", "[Game]")
        .Add("resources/Internal/Launch/TextCfg.txt", "[zh]");
    const auto package = ZipArchive::OpenFile(maker.Pack());
    EXPECT_THAT(NamesIn(package.Read("assets/ui/hero")), ElementsAre("Hero.json", "Notes.txt"));
    EXPECT_THAT(NamesIn(package.Read("assets/fonts")), ElementsAre("main.json"));
    // Dependencies are followed through other bundles and listed before what needs them: ui/hero
    // names only atlas/common, but that one names fonts, so fonts comes first.
    EXPECT_EQ(Unscramble(package.Read("assets/abd.json")),
              R"({"atlas/common":["fonts"],"fonts":[],"ui/hero":["fonts","atlas/common"]})");
    EXPECT_EQ(Unscramble(package.Read("resources/VersionTag.txt")), R"({"version": 1})");
    EXPECT_EQ(Unscramble(package.Read("resources/Internal/g.txt")), "[Game]");
    // This resource is stored as plain text, while the two above it are scrambled.
    EXPECT_EQ(package.Read("resources/Internal/Launch/TextCfg.txt"), "[zh]");
    // The test adds no project.json, yet the package holds one with an empty object.
    EXPECT_EQ(package.Read("project.json"), "{}");
}

TEST(PackerTest, SameContentGivesTheSameBytes) {
    PackageMaker maker;
    maker.Add("bundles/ui/a.json", "{}").Add("text/LuaScript/main.lua", "x = 1").Add("resources/VersionTag.txt", "{}");
    const Bytes first = ReadFile(maker.Pack());
    // The new file time would show up in the package if the packer copied times from the content
    // folder. The first result is already in memory, so packing again cannot change it.
    std::filesystem::last_write_time(maker.contentFolder() / "bundles/ui/a.json",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::hours(5));
    EXPECT_EQ(ReadFile(maker.Pack()), first);
}

TEST(PackerTest, EveryContentErrorIsReportedAndNothingIsWritten) {
    PackageMaker maker;
    // The clash of bundles/ui/a.txt with a.json and the two dangling references in a.json are not
    // among the twelve expected errors. The next test reports such faults in content that has no
    // misplaced files.
    maker.Add("project.json", "[]")
        .Add("README.md", "notes")
        .Add("resources/a.txt", "1")
        .Add("resources/a.json", "{}")
        .Add("resources/VersionTag.txt", "{")
        .Add("text/Cfg/Hero.txt", "")
        .Add("text/LuaScript/a.lua", "")
        .Add("text/LuaScript/a.lua.lua", "")
        .Add("text/ActionSet/Broken.xml", "<a>\n<b></a>")
        .Add("text/Other/x.ini", "")
        .Add("bundles/loose.json", "{}")
        .Add("bundles/ui/a.json", R"({"list": [{"bundle": "none", "asset": "x"}, {"bundle": "", "asset": "b"}]})")
        .Add("bundles/ui/a.txt", "")
        .Add("bundles/ui/inner/c.json", "{}")
        .Add("bundles/BinFile/x.json", "{}")
        .Add("bundles/fonts/Main.font.json", "{}");
    // An older package is put in place first, so that a failed run can be shown to leave it as it
    // was.
    WriteFile(maker.packagePath(), "the old package");
    EXPECT_THAT(maker.Errors(),
                UnorderedElementsAre(
                    "README.md: is not part of a package: the content folder holds project.json, resources/, "
                    "text/ and bundles/",
                    "project.json: expected an object",
                    HasSubstr("resources/a.txt: the built-in resource \"a\" is also resources/a.json"),
                    HasSubstr("resources/VersionTag.txt: parse error at line 1"),
                    HasSubstr("text/Cfg/Hero.txt: a table is a .tsv file"),
                    HasSubstr("text/LuaScript/a.lua.lua: is read under the same name, \"LuaScript/a\", as "
                              "text/LuaScript/a.lua"),
                    HasSubstr("text/ActionSet/Broken.xml: line 2, column"), HasSubstr("text/Other/x.ini: below text/"),
                    HasSubstr("bundles/loose.json: a bundle is a folder"),
                    "bundles/ui: the bundle key \"ui\" is also a folder of the bundle \"ui/inner\"",
                    HasSubstr("bundles/BinFile: the bundle key \"BinFile\" is reserved"),
                    HasSubstr("bundles/fonts/Main.font.json: no asset is made from files of kind \"font\"")));
    // Twelve is the number of errors matched above; a new fault in the content has to be added in
    // both places.
    EXPECT_THAT(pack::PackPackage(maker.contentFolder(), maker.packagePath()), testing::SizeIs(12));
    EXPECT_EQ(ReadFile(maker.packagePath()), "the old package");
    // A missing folder is reported as an error in the result, not thrown.
    EXPECT_THAT(pack::PackContent(maker.contentFolder() / "none").errors,
                ElementsAre(HasSubstr("none: there is no such content folder")));
}

TEST(PackerTest, ReferencesAreCheckedWithFileAndPlace) {
    PackageMaker maker;
    // The place is a path of keys and indexes, so /list/0 is the first element of "list". The
    // reference under "a/b" names its own bundle openly and is valid, so it adds no error.
    maker
        .Add("bundles/ui/a.json", R"({"list": [{"bundle": "none", "asset": "x"}, {"bundle": "", "asset": "b"}],
                                       "a/b": {"bundle": "ui", "asset": "a"}})")
        .Add("bundles/ui/twin.txt", "")
        .Add("bundles/ui/twin.json", "{}")
        .Add("resources/Launch.json", R"({"x": {"bundle": "", "asset": "Missing"}})");
    // ElementsAre also fixes the order: the doubled asset, then the resources, then the bundles.
    // twin.txt counts as the second asset although it is added first. For a resource, an empty
    // bundle name means the built-in resources.
    EXPECT_THAT(maker.Errors(), ElementsAre("bundles/ui/twin.txt: a second asset named \"twin\" in bundle \"ui\"",
                                            "resources/Launch.json: /x: no built-in resource \"Missing\"",
                                            "bundles/ui/a.json: /list/0: there is no bundle \"none\"",
                                            "bundles/ui/a.json: /list/1: no asset \"b\" in bundle \"ui\""));
}

TEST(PackerTest, LoadersCheckTheirKindsWithAResolverThatOnlyLooksForTheAsset) {
    std::vector<std::string> resolved;
    // The middle part of Hero.probe.json selects this loader. The second resolve throws, so the
    // return is not reached and its message becomes the error of the file. One "Notes" in the list
    // shows that the loader ran once.
    AssetKinds::Register("probe", [&](const AssetSource& source) {
        EXPECT_EQ(source.place, "bundles/ui/Hero.probe.json");
        EXPECT_TRUE(source.resolve("", "Notes"));
        resolved.emplace_back("Notes");
        source.resolve("ui", "Gone");  // throws
        return std::make_shared<Asset>();
    });
    PackageMaker maker;
    maker.Add("bundles/ui/Hero.probe.json", "{}").Add("bundles/ui/Notes.txt", "");
    EXPECT_THAT(maker.Errors(), ElementsAre("bundles/ui/Hero.probe.json: no asset \"Gone\" in bundle \"ui\""));
    EXPECT_THAT(resolved, ElementsAre("Notes"));
}

TEST(PackerTest, FieldsThatNamePicturesAndFontsSeeTheirKind) {
    // A sprite field takes a picture from a .png as well as from an .svg, so both are used below.
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>)";
    PackageMaker maker;
    maker.Add("bundles/ui/Face.png", pack::EncodePng(Pixels({4, 4}, {255, 0, 0, 255})))
        .Add("bundles/ui/Sky.svg", svg)
        .Add("bundles/font/Body.ttf", ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
        .Add("bundles/ui/Card.template.json",
             R"({"nodes": [{"name": "Card", "components": {"Image": {"sprite": "Face"}}},
            {"name": "sky", "parent": 0, "components": {"Image": {"sprite": "Sky"}}},
            {"name": "label", "parent": 0, "components": {"Text": {"font": {"bundle": "font", "asset": "Body"}}}}]})");
    EXPECT_THAT(maker.Errors(), IsEmpty());
    // Face exists in the bundle but is a picture, so the fault is its kind and not a missing
    // asset. The sound Card template stays in place and must add no error.
    maker.Add("bundles/ui/Wrong.template.json",
              R"({"nodes": [{"name": "Wrong", "components": {"Text": {"font": "Face"}}}]})");
    EXPECT_THAT(maker.Errors(),
                ElementsAre(HasSubstr("bundles/ui/Wrong.template.json: /nodes/0/components/Text/font")));
}

}  // namespace
}  // namespace stage
