/*
 * Checks how particles are drawn as quads of a UI mesh: corners, sheet tiles, buffer growth and
 * when a redraw happens. Make builds the node with or without a particle system. Tests then either
 * draw a single particle made by Aged straight into the member mesh, or advance frames and let the
 * graphic rebuild its own.
 */
#include "ui/widgets/ui_particles.h"

#include <gmock/gmock.h>

#include "platform/canvas/vertex_helper.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "support/engine_test.h"

namespace stage {
namespace {

using testing::ElementsAre;

class UIParticlesTest : public EngineTest {
protected:
    // The system and its renderer are added before UIParticles, and the node is activated last, so
    // the widget comes alive with both in place. With playOnAwake off the system stays still until
    // a test calls Play. Without a system, the two members stay null.
    UIParticles* Make(bool withSystem) {
        node = Node::CreateRect("Sparks");
        node->rectTransform()->SetSizeDelta({40, 20});
        node->SetActive(false);
        if (withSystem) {
            system = node->AddComponent<ParticleSystem>();
            system->playOnAwake = false;
            renderer = node->AddComponent<ParticleRenderer>();
        }
        auto* particles = node->AddComponent<UIParticles>();
        node->SetActive(true);
        return particles;
    }
    // A lifetime of 1 makes the age equal to the progress, so 0.99 means almost over. The seed is
    // the same in every call, so repeated calls stand for one particle seen again.
    static Particle Aged(float age, Vec3 velocity = Vec3(0)) {
        Particle particle;
        particle.startLifetime = 1, particle.remainingLifetime = 1 - age, particle.velocity = velocity;
        particle.startSize = {2, 4, 1};
        particle.randomSeed = 77;
        return particle;
    }
    std::vector<Vec2> UVs() const {
        std::vector<Vec2> uvs;
        for (const Vertex& vertex : mesh.vertices()) uvs.push_back(vertex.uv0);
        return uvs;
    }
    Node* node = nullptr;
    ParticleSystem* system = nullptr;
    ParticleRenderer* renderer = nullptr;
    VertexHelper mesh;
};

TEST_F(UIParticlesTest, WithoutASystemOneQuadCoversTheRectangleInTheGraphicsColour) {
    auto* particles = Make(false);
    particles->SetColor({1, 0, 0, 1});
    particles->UpdateGeometry();
    const auto& built = particles->mesh();
    ASSERT_EQ(built.vertices().size(), 4u);
    // The 40 × 20 rectangle reaches 20 and 10 from its centre. The corners go lower left, upper
    // left, upper right, lower right, and the two triangles share the diagonal from 0 to 2.
    EXPECT_EQ(built.vertices()[0].position, Vec3(-20, -10, 0));
    EXPECT_EQ(built.vertices()[2].position, Vec3(20, 10, 0));
    EXPECT_EQ(built.vertices()[1].uv0, Vec2(0, 1));
    EXPECT_EQ(built.vertices()[3].color.r, 255);
    EXPECT_THAT(built.indices(), ElementsAre(0, 1, 2, 2, 3, 0));
}

TEST_F(UIParticlesTest, NoLiveParticlesDrawNothingAndTheBufferOnlyGrows) {
    auto* particles = Make(true);
    EXPECT_FALSE(particles->raycastTarget);
    system->maxParticles = 8;
    particles->GenerateParticlesBillboards(mesh);
    EXPECT_TRUE(mesh.vertices().empty());
    // The buffer takes its length from maxParticles even with no particle alive: 8, then 20, and a
    // later limit of 3 leaves it at 20.
    EXPECT_EQ(particles->bufferLength(), 8u);
    system->maxParticles = 20;
    particles->GenerateParticlesBillboards(mesh);
    EXPECT_EQ(particles->bufferLength(), 20u);
    system->maxParticles = 3;
    particles->GenerateParticlesBillboards(mesh);
    EXPECT_EQ(particles->bufferLength(), 20u);
}

TEST_F(UIParticlesTest, ASheetTileIsTheFrameOfTheParticlesProgress) {
    Make(true);
    auto* particles = node->GetComponent<UIParticles>();
    auto& sheet = system->textureSheetAnimation;
    sheet.enabled = true, sheet.tilesX = 4, sheet.tilesY = 2;
    particles->DrawParticleBillboard(Aged(0.99f), mesh);
    // Eight tiles at a progress of 0.99 give frame 7, the last: column 3 of 4, and the lower of
    // the two rows, since rows count from the top while v counts from the bottom.
    EXPECT_THAT(UVs(), ElementsAre(Vec2(0.75f, 0), Vec2(0.75f, 0.5f), Vec2(1, 0.5f), Vec2(1, 0)));
    // DrawParticleBillboard adds to the mesh, so without this the list would hold eight corners
    // instead of four.
    mesh.Clear();
    // Zero tiles and zero cycles must not end in a division by zero.
    sheet.tilesX = 0, sheet.tilesY = 0, sheet.cycleCount = 0;
    particles->DrawParticleBillboard(Aged(0.5f), mesh);
    EXPECT_THAT(UVs(), ElementsAre(Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0))) << "no tiles: the whole sheet";
}

TEST_F(UIParticlesTest, ARandomRowStaysTheParticlesOwnAndLeavesTheSharedGeneratorAlone) {
    Make(true);
    auto* particles = node->GetComponent<UIParticles>();
    auto& sheet = system->textureSheetAnimation;
    sheet.enabled = true, sheet.tilesX = 2, sheet.tilesY = 8;
    sheet.animation = SheetAnimation::SingleRow, sheet.rowMode = SheetRowMode::Random;
    // A copy of the shared generator's state; at the end both must give the same next number,
    // which shows that drawing took none.
    Random before = Random::Shared();
    particles->DrawParticleBillboard(Aged(0.1f), mesh);
    const auto first = UVs();
    for (int frame = 0; frame < 5; ++frame) {
        mesh.Clear();
        particles->DrawParticleBillboard(Aged(0.1f), mesh);
        // The v of the first corner tells the row, which must not jump from one frame to the next.
        EXPECT_EQ(UVs()[0].y, first[0].y);
    }
    EXPECT_EQ(Random::Shared().Next(), before.Next());
}

TEST_F(UIParticlesTest, AStillStretchedParticleKeepsItsScaledHeightAndTurnsNot) {
    auto* particles = Make(true);
    particles->SetRenderMode(UiParticleRenderMode::StreachedBillboard);
    particles->DrawParticleBillboard(Aged(0.5f), mesh);
    ASSERT_EQ(mesh.vertices().size(), 4u);
    // With no velocity there is no direction to stretch or turn to, so the start size of 2 × 4
    // gives corners at 1 and 2.
    EXPECT_EQ(mesh.vertices()[0].position, Vec3(-1, -2, 0));
    EXPECT_EQ(mesh.vertices()[2].position, Vec3(1, 2, 0));
}

TEST_F(UIParticlesTest, ThePausedSystemIsNotRedrawnAndItsOwnRendererStaysOff) {
    auto* particles = Make(true);
    Advance();
    EXPECT_FALSE(renderer->enabled());
    // Uses up any rebuild still pending from the setup, so that the count taken next is a steady
    // baseline.
    particles->UpdateGeometry();
    const auto built = Graphic::rebuildCount();
    // Switched on again by hand, the renderer must be off after one more frame: turning it off
    // once at the start would not do.
    renderer->SetEnabled(true);
    Advance();
    EXPECT_FALSE(renderer->enabled());
    particles->UpdateGeometry();
    EXPECT_EQ(Graphic::rebuildCount(), built) << "not playing: not refreshed";
    system->Play();
    Advance();
    particles->UpdateGeometry();
    EXPECT_GT(Graphic::rebuildCount(), built);
}

}  // namespace
}  // namespace stage
