/*
 * Materials are taken from ShaderMgr and handed back to it to see which ones come out again. Free
 * materials wait in a queue for each shader, apart from the one shared material that a shader has,
 * and a shader that cannot be found still gets a queue under its name.
 */
#include "services/shader_mgr.h"

#include <gmock/gmock.h>

#include "support/engine_test.h"

namespace stage {
namespace {

class ShaderMgrTest : public EngineTest {};

TEST_F(ShaderMgrTest, HandedBackMaterialsAreReusedUnderTheirOwnShader) {
    const auto first = ShaderMgr::GetMaterial("Game/Sprites/Sprites-UV");
    const auto second = ShaderMgr::GetMaterial("Game/Sprites/Sprites-UV");
    EXPECT_NE(first, second);
    EXPECT_EQ(first->shader(), ShaderMgr::Find("Game/Sprites/Sprites-UV"));

    ShaderMgr::ReleaseMaterial(first);
    EXPECT_EQ(ShaderMgr::GetMaterial("Game/Sprites/Sprites-UV"), first);

    // Queued by its own shader, whatever it was asked for as.
    second->SetShader(ShaderMgr::Find("Stage/UI"));
    ShaderMgr::ReleaseMaterial(second);
    // The queue of this shader is empty again, as the first material was taken out above, so a new
    // one is made.
    EXPECT_NE(ShaderMgr::GetMaterial("Game/Sprites/Sprites-UV"), second);
    EXPECT_EQ(ShaderMgr::GetMaterial("Stage/UI"), second);
}

TEST_F(ShaderMgrTest, TheSharedMaterialOfAShaderIsAlwaysTheSame) {
    const auto shared = ShaderMgr::GetShadedMaterial("Game/UI/UIGrayColor");
    EXPECT_EQ(ShaderMgr::GetShadedMaterial("Game/UI/UIGrayColor"), shared);
    EXPECT_NE(ShaderMgr::GetMaterial("Game/UI/UIGrayColor"), shared);
}

TEST_F(ShaderMgrTest, AnUnknownShaderStaysUnknownAndItsMaterialsKeepTheName) {
    EXPECT_EQ(ShaderMgr::Find("No/Such"), nullptr);
    // Drops what the failed lookup logged, as only the pooling matters here.
    TakeErrors();
    TakeWarnings();
    const auto material = ShaderMgr::GetMaterial("No/Such");
    TakeErrors();
    TakeWarnings();
    EXPECT_EQ(material->shaderName(), "No/Such");
    ShaderMgr::ReleaseMaterial(material);
    // The material has no shader to be queued by, so the name it kept is what finds it again.
    EXPECT_EQ(ShaderMgr::GetMaterial("No/Such"), material);
}

}  // namespace
}  // namespace stage
