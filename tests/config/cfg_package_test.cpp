/*
 * Checks that a table manager finds its rows in a mounted package, without a test source; the file
 * must be added before Mount.
 */
#include "config/shell_cfgs.h"

#include <gmock/gmock.h>

#include "../core/res/res_test_fixture.h"

namespace stage {
namespace {

class CfgPackageTest : public ResTest {
protected:
    void SetUp() override {
        maker.Add("text/Cfg/GameSet.tsv", "id\tfield\tdefVal\n1\tsoundVolume\t0.5\n");
        Mount();
    }
};

TEST_F(CfgPackageTest, TableManagersReadTheirFilesFromThePackage) {
    const GameSetCfg* row = GameSetCfgMgr::TryGetById(1);
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(row->defVal, 0.5f);
}

}  // namespace
}  // namespace stage
