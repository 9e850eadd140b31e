/*
 * Feeds table sources to CheckTableSource and checks its two results, the packed text and the list
 * of problems. Packing puts a flag byte before each row and replaces written escapes with single
 * control bytes, the form that CfgTable reads back. The file's name without folder and extension
 * selects the table whose columns the cells are checked against. Most cases compare the complete
 * problem texts through ProblemsOf, so order and wording count as well.
 */
#include "config/table_checker.h"

#include <gmock/gmock.h>

#include "config/cfg_tables.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::vector<std::string> ProblemsOf(std::string_view file, std::string_view source) {
    std::vector<std::string> lines;
    for (const TableProblem& problem : CheckTableSource(file, source).problems) lines.push_back(problem.ToString());
    return lines;
}

// The flag is '0', plus 1 if the row holds an escaped TAB and plus 2 for an escaped LF. Thus "1",
// "a\tb", "c" becomes flag 1 with byte 07 inside the cell. Doubled backslashes become one, and a
// backslash before another letter, as in C:\path, stays. CRs and empty lines vanish, and a missing
// final LF is added.
TEST(TableCheckerTest, RowsGetTheirFlagByteAndEscapes) {
    // Text: id, cn, en
    const std::pair<std::string, std::string> cases[] = {
        {"h\n1\tplain\tx\n", "h\n01\tplain\tx\n"},
        {"h\r\n1\ta\\tb\tc\r\n\r\n2\tline\\nbreak\\\\\tc\n",
         "h\n11\ta\x07"
         "b\tc\n22\tline\x08"
         "break\\\tc\n"},
        {"h\n\\t\\n\t\t\n", "h\n3\x07\x08\t\t\n"},
        {"h\n1\tC:\\path\t\\x\n", "h\n01\tC:\\path\t\\x\n"},
        {"h\n1\t名前\t", "h\n01\t名前\t\n"},
        {"only a header", "only a header\n"},
    };
    for (const auto& [source, packed] : cases) {
        const CheckedTable checked = CheckTableSource("text/Cfg/Text.tsv", source);
        EXPECT_EQ(checked.packed, packed) << source;
        EXPECT_THAT(checked.problems, IsEmpty()) << source;
    }

    // Takes a row through both halves: what the checker packs, the table reader must unpack to the
    // same text. Both escapes occur in this row, so it needs both flag bits although each cell
    // uses one.
    const CheckedTable checked = CheckTableSource("Cfg/Text.tsv", "id\tcn\ten\nhello\t你\\t好\ttwo\\nlines\n");
    std::vector<uint8_t> bytes(checked.packed.begin(), checked.packed.end());
    CfgTable<TextCfg> table;
    table.Read(bytes, "Cfg/Text.txt");
    ASSERT_NE(table.Find("hello"), nullptr);
    EXPECT_EQ(table.Find("hello")->desc_cn, "你\t好");
    EXPECT_EQ(table.Find("hello")->desc_en, "two\nlines");
}

TEST(TableCheckerTest, ReportsEveryProblemWithFileAndLine) {
    const std::string source =
        "id\theroId\tliveTime\tliveNum\tisSetGround\n"
        "1\t2\t3\t4\t5\n"
        "1\t2\t3\t4\t5\n"
        "2\t2\t3\n"
        "3\t12 \t1.5\t-\t99999999999\n";
    EXPECT_THAT(ProblemsOf("Trap.tsv", source),
                ElementsAre("Trap.tsv:3: the key 1 is repeated", "Trap.tsv:4: 3 cells where the table Trap has 5",
                            "Trap.tsv:5: cell 2 (heroId): \"12 \" is no integer",
                            "Trap.tsv:5: cell 3 (liveTime): \"1.5\" is no integer",
                            "Trap.tsv:5: cell 4 (liveNum): \"-\" is no integer",
                            "Trap.tsv:5: cell 5 (isSetGround): \"99999999999\" is no integer"));
}

// Empty vector cells pass, and so do an empty decimal list and a list ending in a comma ("10,").
// In lists each element is checked by itself: in "0_0_0,1_1" only "1_1" is reported. After the
// lone lead byte E4 the row is still split at the TAB, so the later cell keeps its number 6. A raw
// 07 is refused since packed text uses that byte for an escaped TAB.
TEST(TableCheckerTest, ChecksVectorsListsDictionariesBooleansAndBytes) {
    // Model: id, assetPath, assetName, scale, hpOffset, hangNodes
    EXPECT_THAT(ProblemsOf("Model.tsv",
                           "h\n1\tp\tn\t1_2\t1_2_3\t1:a,2:b\n"
                           "2\tp\tn\t1_2_3\t1_x_3\t1:a,1:b\n"
                           "3\tp\tn\t\t\tx:a\n"
                           "4\t\xE4\tn\t\t\t[1:a\n"),
                ElementsAre("Model.tsv:2: cell 4 (scale): \"1_2\" is no vector: write x_y_z",
                            "Model.tsv:3: cell 5 (hpOffset): \"1_x_3\" is no vector: write x_y_z",
                            "Model.tsv:3: cell 6 (hangNodes): the key 1 is repeated",
                            "Model.tsv:4: cell 6 (hangNodes): \"x\" is no integer",
                            "Model.tsv:5: cell 2 (assetPath): bad UTF-8",
                            "Model.tsv:5: cell 6 (hangNodes): \"[1:a\" has brackets that do not close"));
    // Sound: id, assetPath, assetName, isLoop, isMusic, priority
    EXPECT_THAT(ProblemsOf("Sound.tsv", "h\n1\tp\tn\ttrue\tTRUE\t0\n2\tp\t\x07\t1\t0\t0\n"),
                ElementsAre("Sound.tsv:2: cell 4 (isLoop): \"true\" is no boolean: write 1, 0, TRUE or FALSE",
                            "Sound.tsv:3: cell 3 (assetName): the control byte 07 is not allowed"));
    // AmmoGroup: id, ammoIds, offsetSet, rotateSet, rotateSetY, rotateAdd, delayedTime, bornSound
    EXPECT_THAT(ProblemsOf("AmmoGroup.tsv", "h\n1\t1,2\t0_0_0,1_1\t1.5,x\t\t-0.5\t10,\t0\n"),
                ElementsAre("AmmoGroup.tsv:2: cell 3 (offsetSet): \"1_1\" is no vector: write x_y_z",
                            "AmmoGroup.tsv:2: cell 4 (rotateSet): \"x\" is no decimal number"));
}

TEST(TableCheckerTest, UnknownTablesAndOverlongRowsAreReported) {
    EXPECT_THAT(ProblemsOf("Nothing.tsv", "h\n"), ElementsAre("Nothing.tsv:1: there is no table named Nothing"));
    // 100 TABs make 101 cells, which breaks both the limit of a row and the column count of Text,
    // and each gets its own report.
    EXPECT_THAT(ProblemsOf("Text.tsv", "h\n" + std::string(100, '\t') + "\n"),
                ElementsAre("Text.tsv:2: 101 cells, but a row holds at most 99",
                            "Text.tsv:2: 101 cells where the table Text has 3"));
}

// Nothing is compared here: the test passes when each call returns without a crash or an
// exception. The index stays below 14, the number of bytes in the literal, so its closing NUL is
// never picked.
TEST(TableCheckerTest, ArbitrarySourcesAreCheckedWithoutFault) {
    uint32_t state = 5;
    for (int round = 0; round < 200; ++round) {
        std::string source(static_cast<size_t>(round), ' ');
        for (char& byte : source) {
            state = state * 1664525 + 1013904223;
            byte = "\t\n\r\\tn_,:[1.\xE4\x07"[(state >> 24) % 14];
        }
        for (const char* file : {"Model.tsv", "UIFx.tsv", "Text.tsv"}) CheckTableSource(file, source);
    }
}

}  // namespace
}  // namespace stage
