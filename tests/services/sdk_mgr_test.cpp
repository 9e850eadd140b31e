/*
 * SDK manager components are added to one node, and the frames after that are stepped to see what
 * their libraries log at their start. The attribution library's text parser is tested apart from
 * this, without an engine, as it needs only its input.
 */
#include "services/sdk_mgr.h"

#include <gmock/gmock.h>

#include "core/log/logcat.h"
#include "platform/engine/project_settings.h"
#include "platform/scene/node.h"
#include "support/engine_test.h"

namespace stage {
namespace {

using testing::Contains;
using testing::ElementsAre;

class SdkMgrTest : public EngineTest {
protected:
    SdkMgrTest() {
        Logcat::SetDebugSwitch([] { return true; });
        ProjectSettings::Load(Json::Parse(R"({"sdk": {"attributionDevKey": "k4Bv9Qz2Lm8Xw3Ty6Rp1Cd"}})"));
        node = Node::Create("GameMain");
    }
    Node* node = nullptr;
};

TEST_F(SdkMgrTest, EachManagerStartsItsLibraryInTheFrameAfterItIsAdded) {
    node->AddComponent<FirebaseMgr>();
    node->AddComponent<AppFlyerMgr>();
    node->AddComponent<FacebookMgr>();
    // Adding the components logs nothing yet; the start waits for the next frame.
    EXPECT_THAT(TakeInfos(), ElementsAre());
    Advance(1);
    Advance(1);
    // The analytics continuation ran on a worker thread, and a stepped frame waits for it.
    EXPECT_THAT(TakeInfos(),
                ElementsAre("Firebase init success!", "[GameIniter] FB init complete--> True token = NULL"));
}

TEST(AttributionData, IsReadAsAFlatMapOfTexts) {
    EXPECT_THAT(AttributionSdk::CallbackStringToDictionary(R"({"af_status":"Organic","is_first_launch":true})"),
                ElementsAre(std::pair<const std::string, std::string>("af_status", "Organic"),
                            std::pair<const std::string, std::string>("is_first_launch", "true")));
    // Empty text, an array, a cut-off object and a JSON null each give an empty map, so a caller
    // need not expect an exception for them.
    for (const char* bad : {"", "[1]", "{", "null"}) {
        EXPECT_TRUE(AttributionSdk::CallbackStringToDictionary(bad).empty()) << bad;
    }
}

}  // namespace
}  // namespace stage
