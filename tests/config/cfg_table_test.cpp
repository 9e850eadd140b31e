/*
 * Checks CfgTable directly, without managers or files: rows are found by key, keep their order and
 * addresses over several reads, and stay consistent when a read throws. Read turns a text into
 * bytes and feeds it to the table under a fixed path, which the error messages then show.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "config/cfg_tables.h"
#include "platform/util/error.h"

namespace stage {
namespace {

using testing::HasSubstr;

// The bytes die when this returns, so the rows found later must not point into them.
template <class Row>
void Read(CfgTable<Row>& table, const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    table.Read(bytes, "Cfg/T.txt");
}

/// Keys that crowd one slot of a table indexed by low bits: strides of 1,024 and of 65,536, negatives and zero.
std::vector<int> CrowdedKeys() {
    std::vector<int> keys;
    // The first and last groups share their low ten bits (0 and 1), the negative keys their low
    // sixteen (0). All 11,998 keys differ, as a repeated one would throw.
    for (int k = 0; k < 6000; ++k) keys.push_back(k * 1024);
    for (int k = 1; k < 3000; ++k) keys.push_back(-k * 65536);
    for (int k = 1; k < 3000; ++k) keys.push_back(k * 1024 + 1);
    return keys;
}

TEST(CfgTableTest, EveryKeyFindsItsRowAndRowsKeepTheirPlacesAcrossReads) {
    const std::vector<int> keys = CrowdedKeys();
    std::string first = "h\n", second = "h\n";
    // The first half goes into the first read, key 0 included. heroId stores the position in
    // `keys`, so a row found under the wrong key shows.
    for (size_t at = 0; at < keys.size(); ++at) {
        (at < keys.size() / 2 ? first : second) += "0" + std::to_string(keys[at]) + "\t" + std::to_string(at) + "\n";
    }
    CfgTable<TrapCfg> table;
    Read(table, first);
    const TrapCfg* zero = table.Find(0);
    ASSERT_NE(zero, nullptr);
    Read(table, second);

    // The second read adds to the table, and growing it must not move rows that callers already
    // point to.
    EXPECT_EQ(table.Find(0), zero);
    ASSERT_EQ(table.rows().size(), keys.size());
    size_t at = 0;
    for (const TrapCfg& row : table.rows()) {
        ASSERT_EQ(row.id, keys[at]);
        ASSERT_EQ(row.heroId, static_cast<int>(at));
        ASSERT_EQ(table.Find(row.id), &row);
        ++at;
    }
    EXPECT_EQ(&table.rows()[keys.size() - 1], &table.rows().back());
    // Near misses: the smallest key of the last group is 1025, not 1, and the last two values lie
    // one stride beyond the largest k used.
    for (const int absent : {1, -1, 1023, 1024 * 6000, -65536 * 3000}) EXPECT_EQ(table.Find(absent), nullptr) << absent;
}

TEST(CfgTableTest, ARefusedRowIsNeitherKeptNorFound) {
    CfgTable<BuildingPathCfg> vectors;
    EXPECT_THAT([&] { Read(vectors, "h\n01\t1_2_3\t4_5_6\n02\t1_2\t0_0_0\n"); },
                testing::ThrowsMessage<Error>(HasSubstr("Cfg/T.txt:3: ToVector3 param error")));
    EXPECT_EQ(vectors.rows().size(), 1u);
    EXPECT_EQ(vectors.Find(2), nullptr);

    CfgTable<TextCfg> texts;
    EXPECT_THAT([&] { Read(texts, "h\n0a\tfirst\n0b\tsecond\n0a\tthird\n0c\tfourth\n"); },
                testing::ThrowsMessage<Error>(HasSubstr("Cfg/T.txt:4: repeated key a")));
    ASSERT_EQ(texts.rows().size(), 2u);
    EXPECT_EQ(texts.Find("a")->desc_cn, "first");
    EXPECT_EQ(texts.Find("A"), nullptr);
    EXPECT_EQ(texts.Find("c"), nullptr);
    // A table whose read threw still accepts further reads.
    Read(texts, "h\n0\tan empty key\n");
    EXPECT_EQ(texts.Find("")->desc_cn, "an empty key");
}

}  // namespace
}  // namespace stage
