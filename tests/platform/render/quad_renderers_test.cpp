#include "platform/render/quad_renderers.h"

#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "render_test.h"
#include "support/matchers.h"

namespace stage {
namespace {

/// Stands for a particle system: two particles, one of them turned.
class TwoParticles : public Component, public QuadSource {
public:
    void AppendQuads(const Camera& camera, std::vector<Quad>& quads) override {
        quads.push_back(Billboard(camera, transform()->position() + Vec3(-0.5f, 0, 0), {0.5f, 0.5f}, 0, {255, 0, 0}));
        quads.push_back(Billboard(camera, transform()->position() + Vec3(0.5f, 0, 0), {0.5f, 0.5f}, 45, {0, 255, 0}));
    }
};

class QuadRendererTest : public RenderTest {};

TEST_F(QuadRendererTest, AParticleRendererDrawsTheQuadsOfItsNodesSources) {
    AddCamera();
    Node* node = Node::Create("Particles");
    node->AddComponent<TwoParticles>();
    node->AddComponent<ParticleRenderer>();
    Graphics::Render();
    const Pixels frame = Graphics::Screenshot();
    EXPECT_EQ(frame.At(16, 32), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(48, 32), (Rgba8{0, 255, 0, 255}));
    // Turned by 45 degrees: the corner of its square box is empty, the tip of its diamond is not.
    EXPECT_EQ(frame.At(41, 25), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(frame.At(48, 22), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(Graphics::drawCalls(), 1);
}

TEST_F(QuadRendererTest, ATrailFollowsItsNodeAndFadesAsItsPointsAge) {
    Camera* camera = AddCamera();
    Node* node = Node::Create("Comet");
    node->transform()->SetPosition({-0.8f, 0, 0});
    auto* trail = node->AddComponent<TrailRenderer>();
    trail->time = 0.11f;
    trail->minVertexDistance = 0.05f;
    trail->startWidth = trail->endWidth = 0.25f;
    trail->startColor = trail->endColor = {0, 0, 1, 1};
    for (int frame = 0; frame < 10; ++frame) {
        node->transform()->Translate({0.1f, 0, 0});
        Advance();
    }
    // Points live 0.11 s, six frames of 20 ms: half a unit of ribbon is left behind the node, from -0.3 to 0.2.
    EXPECT_EQ(trail->positionCount(), 6);
    const Pixels frame = Graphics::Screenshot();
    EXPECT_EQ(frame.At(36, 32), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(frame.At(20, 32), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(frame.At(36, 20), (Rgba8{0, 0, 0, 255}));
    trail->emitting = false;
    Advance(30);
    EXPECT_EQ(trail->positionCount(), 0);
    const Quad ribbon = Ribbon(*camera, {0, 0, 0}, {1, 0, 0}, 2, 4, {});
    EXPECT_THAT(ribbon.corners[0], IsNear(Vec3(0, -1, 0)));
    EXPECT_THAT(ribbon.corners[2], IsNear(Vec3(1, 2, 0)));
}

}  // namespace
}  // namespace stage
