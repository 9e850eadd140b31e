/*
 * Checks a scene background built from a JSON template: that its fields and references are read,
 * that its size follows the sprite, and that its top marker is lifted to the camera's edge. The
 * constructor packs and mounts the template, takes the object from the pool and activates it, so
 * each test starts with a live node.
 */
#include "shell/scene_background.h"

#include <gmock/gmock.h>

#include "../core/res/res_test_fixture.h"
#include "core/pool/pool_utility.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "services/map_nav_mesh.h"

namespace stage {
namespace {

class SceneBackGroundTest : public ResTest {
protected:
    // "Top" names a node of the same template and becomes a reference to it for both components.
    // The mesh gives no height, so that its default can be checked.
    SceneBackGroundTest() {
        maker.Add("bundles/scene/Ground.template.json", R"({"nodes": [
            {"name": "Ground", "components": {
                "SpriteRenderer": {},
                "SceneBackGround": {"_isBottomPivot": true, "_camWidthScale": 2, "_topTrans": "Top", "_topOffset": 1},
                "MapNavMesh": {"width": 30, "mesh": "Top"}}},
            {"name": "Top", "parent": 0}]})");
        Mount();
        GObject* ground = PoolUtility::GetObject("scene", "Ground");
        ground->SetActive(true);
        node = ground->node();
        background = node->GetComponent<SceneBackGround>();
        top = node->transform()->Find("Top");
    }

    Node* node = nullptr;
    SceneBackGround* background = nullptr;
    Transform* top = nullptr;
};

TEST_F(SceneBackGroundTest, AScenesFieldsAreReadAndTheGridOfTheSceneIsKnown) {
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->isBottomPivot());
    EXPECT_FLOAT_EQ(background->camWidthScale(), 2);
    EXPECT_EQ(background->spriteRenderer(), node->GetComponent<SpriteRenderer>());

    MapNavMesh* mesh = MapNavMesh::Instance();
    ASSERT_EQ(mesh, node->GetComponent<MapNavMesh>());
    EXPECT_FLOAT_EQ(mesh->width, 30);
    EXPECT_FLOAT_EQ(mesh->height, 10) << "the default";
    EXPECT_EQ(mesh->mesh.Get(), top->node());
    Destroy(node);
    // After a frame the instance must be null and not still point at the destroyed component.
    Advance();
    EXPECT_EQ(MapNavMesh::Instance(), nullptr);
}

TEST_F(SceneBackGroundTest, SizeIsTheSpritesWorldBoundsAndTheTopIsKeptOnScreen) {
    node->GetComponent<SpriteRenderer>()->sprite = std::make_shared<Sprite>(nullptr, Rect{0, 0, 200, 100});
    node->transform()->SetLocalScale({3, 3, 1});
    // The 200 by 100 sprite at scale 3 measures 6 by 3, so 100 pixels make one unit: 200 / 100 * 3
    // = 6.
    EXPECT_FLOAT_EQ(background->size().x, 6);
    EXPECT_FLOAT_EQ(background->size().y, 3);

    Node* eye = Node::Create("Eye");
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographicSize = 5;
    eye->transform()->SetPosition({0, 2, -10});
    // The marker's x and z differ from the camera's, to show that the fit changes y alone. The
    // expected height is 2 + 1 + 5 / 2 = 5.5.
    top->SetPosition({4, 0, 7});
    background->OnFitComplete(*camera);
    EXPECT_EQ(top->position(), Vec3(4, 5.5f, 7)) << "camera y + offset + half the orthographic size";
    // 9 is already above 5.5, so the fit must not pull the marker down.
    top->SetPosition({4, 9, 7});
    background->OnFitComplete(*camera);
    EXPECT_EQ(top->position(), Vec3(4, 9, 7)) << "a top above the edge stays";
}

}  // namespace
}  // namespace stage
