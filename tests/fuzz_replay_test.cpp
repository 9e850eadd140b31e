#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_entries.h"
#include "platform/util/file.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

fs::path CorpusRoot() {
    return fs::path(STAGE_SOURCE_DIR) / "tests" / "fuzz" / "corpus";
}

std::vector<std::string> TargetNames() {
    std::vector<std::string> names;
    for (const FuzzTarget& target : FuzzTargets()) names.emplace_back(target.name);
    return names;
}

class FuzzReplayTest : public testing::TestWithParam<std::string> {};

// Every seed and every finding of the target goes through the entry that the fuzzer calls: a finding not yet mended
// crashes here, or, under the sanitizers, is reported.
TEST_P(FuzzReplayTest, ReplaysTheCorpus) {
    const FuzzEntry entry = FindFuzzEntry(GetParam());
    ASSERT_NE(entry, nullptr);
    const fs::path folder = CorpusRoot() / GetParam();
    ASSERT_TRUE(fs::is_directory(folder)) << folder << " holds no corpus";
    int files = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
        SCOPED_TRACE(file.path().string());
        entry(ReadFile(file.path()));
        ++files;
    }
    EXPECT_GT(files, 0) << folder << " is empty";
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, testing::ValuesIn(TargetNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(FuzzReplayTest, EveryCorpusFolderNamesATarget) {
    for (const fs::directory_entry& folder : fs::directory_iterator(CorpusRoot())) {
        EXPECT_NE(FindFuzzEntry(folder.path().filename().string()), nullptr) << folder.path();
    }
}

}  // namespace
}  // namespace stage
