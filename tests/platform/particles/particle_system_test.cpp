/*
 * Steps particle systems through frames of 20 ms and compares what they hold and draw with values
 * worked out by hand. AddSystem starts a system with known settings; a test changes fields,
 * restarts it with Stop(true, true) and Play where needed, then moves time on with Advance for the
 * engine or Simulate for the system alone. ReadBack gives particles in the system's own space,
 * QuadCentres gives where they are drawn in the world. The template test runs no frames: it loads
 * JSON and reads the resulting fields or error text.
 */
#include "platform/particles/particle_system.h"

#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/template_asset.h"
#include "platform/scene/transform.h"
#include "support/engine_test.h"
#include "support/matchers.h"

namespace stage {
namespace {

using testing::HasSubstr;

class ParticleSystemTest : public EngineTest {
protected:
    /// Emits `burst` particles at the start of each second-long cycle, straight along the node's z axis at 2 units a
    /// second, each living 1.01 to 1.09 seconds.
    ParticleSystem* AddSystem(int burst = 3, ParticleSpace space = ParticleSpace::Local) {
        Node* node = Node::Create("Sparks");
        auto* system = node->AddComponent<ParticleSystem>();
        system->duration = 1;
        // The lifetimes slightly outlast the one-second cycle, so a burst is still alive when the
        // next one comes and is gone at most 0.09 s later. The spread between the bounds is what
        // makes the particles differ.
        system->startLifetime = MinMax(1.01f, 1.09f);
        system->startSpeed = 2;
        system->emission.rateOverTime = 0;
        system->emission.bursts = {{0, burst}};
        system->shape.shape = ParticleShape::Box;
        // A box without extent puts the particles exactly at the node's origin, so their positions
        // follow from velocity and time alone.
        system->shape.box = Vec3(0);
        system->simulationSpace = space;
        system->Play();  // the component was added before its fields were set: start over with them
        system->Stop(true, true);
        system->Play();
        return system;
    }

    // The buffer starts as large as maxParticles, because GetParticles fills no more than it is
    // given, and is then cut to the count returned. Without the cut its tail would hold default
    // particles that were not emitted.
    std::vector<Particle> ReadBack(const ParticleSystem& system) {
        std::vector<Particle> particles(static_cast<size_t>(system.maxParticles));
        particles.resize(static_cast<size_t>(system.GetParticles(particles)));
        return particles;
    }

    // The mean of a quad's four corners does not depend on the particle's size, so callers can
    // compare plain positions. The camera serves this one call and is destroyed before the
    // function returns, so that later frames of the test do not find it.
    std::vector<Vec3> QuadCentres(ParticleSystem& system) {
        auto* camera = Node::Create("Camera")->AddComponent<Camera>();
        camera->orthographic = true;
        camera->transform()->SetPosition({0, 0, -10});
        std::vector<Quad> quads;
        system.AppendQuads(*camera, quads);
        DestroyImmediate(camera->node());
        std::vector<Vec3> centres;
        for (const Quad& quad : quads) {
            centres.push_back((quad.corners[0] + quad.corners[1] + quad.corners[2] + quad.corners[3]) / 4.f);
        }
        return centres;
    }
};

// Times here are frame counts: 1 + 9 frames make 0.2 s, which at 2 units a second is 0.4 along z;
// 41 more make 1.02 s, and another 55 make 2.12 s.
TEST_F(ParticleSystemTest, ASeededSystemEmitsMovesAndAgesItsParticlesAtSteppedTimes) {
    ParticleSystem* system = AddSystem();
    Advance();
    ASSERT_EQ(system->particleCount(), 3);
    Advance(9);  // 0.2 s after their birth at the start of the first frame
    std::vector<Particle> particles = ReadBack(*system);
    ASSERT_EQ(particles.size(), 3u);
    for (const Particle& particle : particles) {
        EXPECT_THAT(particle.position, IsNear(Vec3(0, 0, 0.4f)));
        EXPECT_THAT(particle.velocity, IsNear(Vec3(0, 0, 2)));
        EXPECT_GE(particle.startLifetime, 1.01f);
        EXPECT_LE(particle.startLifetime, 1.09f);
        EXPECT_NEAR(particle.startLifetime - particle.remainingLifetime, 0.2f, 1e-4);
    }
    // A buffer shorter than the particles takes what fits.
    std::vector<Particle> one(1);
    EXPECT_EQ(system->GetParticles(one), 1);
    EXPECT_EQ(one[0].randomSeed, particles[0].randomSeed);

    // At 1.02 s the next cycle has burst and the first still lives; at 2.12 s only the third cycle's live.
    Advance(41);
    EXPECT_EQ(system->particleCount(), 6);
    // The second burst came at 1 s and lives at most 1.09 s, so it is gone by 2.09 s. The clock
    // has wrapped twice by now, which leaves 0.12.
    Advance(55);
    EXPECT_EQ(system->particleCount(), 3);
    EXPECT_NEAR(system->time(), 0.12f, 1e-3);

    // The same seed gives the same particles.
    const auto lifetimes = [](const std::vector<Particle>& list) {
        std::vector<float> found;
        for (const Particle& particle : list) found.push_back(particle.startLifetime);
        return found;
    };
    // Both runs start from the same generator state and an emptied system. An extra draw from the
    // shared generator in just one of them would shift its lifetimes and break the comparison.
    Random::Shared() = Random(7);
    system->Stop(true, true);
    system->Play();
    Advance(2);
    const std::vector<float> first = lifetimes(ReadBack(*system));
    Random::Shared() = Random(7);
    system->Stop(true, true);
    system->Play();
    Advance(2);
    EXPECT_EQ(lifetimes(ReadBack(*system)), first);
    // If lifetimes did not vary at all, the equal lists above would prove nothing about the seed.
    EXPECT_NE(first[0], first[1]);
}

TEST_F(ParticleSystemTest, LocalParticlesMoveWithTheirNodeAndWorldParticlesStayBehind) {
    ParticleSystem* local = AddSystem(1, ParticleSpace::Local);
    ParticleSystem* world = AddSystem(1, ParticleSpace::World);
    // This move comes before the first frame, so the burst is born at x = 5. The move after that
    // frame tells the spaces apart: the local particle is carried to (-5, 1, 0.2), the world one
    // stays at (5, 0, 0.2).
    for (ParticleSystem* system : {local, world}) system->transform()->SetPosition({5, 0, 0});
    Advance();
    for (ParticleSystem* system : {local, world}) system->transform()->SetPosition({-5, 1, 0});
    Advance(4);  // 0.1 s: 0.2 units along z
    EXPECT_THAT(ReadBack(*local)[0].position, IsNear(Vec3(0, 0, 0.2f)));
    EXPECT_THAT(ReadBack(*world)[0].position, IsNear(Vec3(5, 0, 0.2f)));
    EXPECT_THAT(QuadCentres(*local), testing::ElementsAre(IsNear(Vec3(-5, 1, 0.2f))));
    EXPECT_THAT(QuadCentres(*world), testing::ElementsAre(IsNear(Vec3(5, 0, 0.2f))));

    // A local system turned a quarter about y emits along the world's x; its gravity is still the world's down.
    local->transform()->SetLocalEulerAngles({0, 90, 0});
    local->gravityModifier = 1;
    local->Stop(true, true);
    local->Play();
    // In step n the fall speed is n * 9.81 * 0.02, and 1 + 2 + ... + 10 is 55, so the fall is
    // about 0.216 units. The way along x is 10 * 0.02 * 2 = 0.4.
    Advance(10);
    // Ten steps of 20 ms, the speed taken up before each move.
    EXPECT_THAT(QuadCentres(*local)[0], IsNear(Vec3(-5 + 0.4f, 1 - 9.81f * 0.02f * 0.02f * 55, 0)));
}

TEST_F(ParticleSystemTest, ASystemAndItsTrailStartAfreshWhenTheirNodeIsShownAgain) {
    ParticleSystem* system = AddSystem();
    auto* trail = system->node()->AddComponent<TrailRenderer>();
    // The node stands still here. With no minimum distance the trail gains points all the same, so
    // there is something to lose when the node is hidden.
    trail->minVertexDistance = 0;
    Advance(5);
    EXPECT_EQ(system->particleCount(), 3);
    EXPECT_GT(trail->positionCount(), 1);
    system->node()->SetActive(false);
    Advance(10);
    system->node()->SetActive(true);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_TRUE(system->isPlaying());
    EXPECT_FLOAT_EQ(system->time(), 0);
    Advance();
    EXPECT_EQ(system->particleCount(), 3);
    EXPECT_EQ(trail->positionCount(), 1);
    EXPECT_NEAR(ReadBack(*system)[0].startLifetime - ReadBack(*system)[0].remainingLifetime, 0.02f, 1e-6);
}

TEST_F(ParticleSystemTest, SteppedByHandASystemStaysPausedAndAOneShotEnds) {
    ParticleSystem* system = AddSystem();
    system->startLifetime = 5;
    system->Stop(true, true);
    system->Simulate(0.5f);
    EXPECT_TRUE(system->isPaused());
    ASSERT_EQ(system->particleCount(), 3);
    EXPECT_THAT(ReadBack(*system)[0].position, IsNear(Vec3(0, 0, 1)));
    Advance(10);  // paused: the frames leave it alone
    EXPECT_THAT(ReadBack(*system)[0].position, IsNear(Vec3(0, 0, 1)));
    // The false continues from 0.5 s instead of starting over. The sum of 1.1 s crosses the
    // cycle's end at 1 s, and the oldest particle, still first in the list, has gone 1.1 * 2 = 2.2
    // units.
    system->Simulate(0.6f, true, false);  // past the cycle's end: a second burst
    EXPECT_EQ(system->particleCount(), 6);
    EXPECT_THAT(ReadBack(*system)[0].position, IsNear(Vec3(0, 0, 2.2f)));
    system->Simulate(0.25f);  // restarted
    EXPECT_EQ(system->particleCount(), 3);
    system->Play();
    EXPECT_TRUE(system->isPlaying());

    // Without looping, the system ends once its one burst has lived out its life; the cap holds it at 2.
    system->looping = false;
    system->startLifetime = 1;
    system->maxParticles = 2;
    system->Stop(true, true);
    system->Play();
    Advance(2);
    EXPECT_EQ(system->particleCount(), 2);
    Advance(60);
    EXPECT_FALSE(system->isEmitting());
    EXPECT_TRUE(system->isStopped());
    EXPECT_EQ(system->particleCount(), 0);

    // Absurd numbers take bounded work: a span of months, and a rate beyond any integer.
    system->looping = true;
    system->emission.rateOverTime = 1e30f;
    // The cap of 2 set above still holds, so the result does not depend on the rate. Stepping the
    // whole span at 20 ms would take 5e8 steps.
    system->Simulate(1e7f);
    EXPECT_EQ(system->particleCount(), 2);
}

TEST_F(ParticleSystemTest, LifetimeModulesShapeSizeColourVelocityAndTheSheetTile) {
    ParticleSystem* system = AddSystem(1);
    system->startLifetime = 1;
    system->sizeOverLifetime = {true, Curve::Linear({{0, 1}, {1, 3}})};
    system->colorOverLifetime = {true, Gradient({{0, COLOR_WHITE}, {1, COLOR_CLEAR}})};
    system->velocityOverLifetime = {true, Curve::Linear({{0, 1}, {1, 1}}), {}, {}};
    system->textureSheetAnimation.enabled = true;
    system->textureSheetAnimation.tilesX = 4;
    system->textureSheetAnimation.tilesY = 2;
    system->textureSheetAnimation.frameOverTime = Curve::Linear({{0, 0.99f}, {1, 0.99f}});
    system->Stop(true, true);
    system->Play();
    Advance(25);  // half its life
    // A copy at half life: size halfway from 1 to 3 is 2, white halfway to clear is 0.5 in each
    // channel. Sheet settings changed later still apply to it, because the tile is worked out on
    // request.
    const Particle particle = ReadBack(*system).at(0);
    EXPECT_NEAR(particle.age01(), 0.5f, 1e-4);
    EXPECT_THAT(system->GetCurrentSize(particle), IsNear(Vec3(2)));
    EXPECT_THAT(system->GetCurrentColor(particle), IsNear(Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_THAT(system->GetTotalVelocity(particle), IsNear(Vec3(1, 0, 2)));
    EXPECT_THAT(particle.position, IsNear(Vec3(0.5f, 0, 1)));
    // Whole sheet at 0.99 of the way: tile 7, the last of the lower row.
    EXPECT_THAT(system->GetTextureSheetTile(particle), IsNear(Vec4(0.75f, 0, 0.25f, 0.5f)));

    // One row chosen at random stays the particle's row.
    system->textureSheetAnimation.animation = SheetAnimation::SingleRow;
    system->textureSheetAnimation.rowMode = SheetRowMode::Random;
    // 0.99 of a row of 4 tiles is 3.96, hence column 3 at x = 0.75. Either row is acceptable, but
    // repeated calls must agree, or the particle would flicker between rows.
    const Vec4 tile = system->GetTextureSheetTile(particle);
    EXPECT_EQ(tile.x, 0.75f);
    for (int again = 0; again < 5; ++again) EXPECT_EQ(system->GetTextureSheetTile(particle), tile);
    system->textureSheetAnimation.rowMode = SheetRowMode::Custom;
    system->textureSheetAnimation.rowIndex = 0;
    // Rows count from the top while the tile's y is measured from the bottom, so row 0 of 2 starts
    // at 0.5.
    EXPECT_THAT(system->GetTextureSheetTile(particle), IsNear(Vec4(0.75f, 0.5f, 0.25f, 0.5f)));
}

TEST_F(ParticleSystemTest, TemplatesSetTheModulesByNameAndNameTheirFaults) {
    const auto source = [](std::string_view components) {
        AssetSource made;
        made.name = "Fx";
        made.kind = "template";
        made.place = "fx/Fx.template.json";
        made.bytes = std::string(R"({"nodes": [{"name": "Fx", "components": {"ParticleSystem": )") +
                     std::string(components) + "}}]}";
        made.resolve = [](std::string_view, std::string_view) -> AssetPtr { throw AssetError("none"); };
        return made;
    };
    const auto loaded = TemplateAsset::Load(source(R"({
        "startLifetime": [0.5, 1], "startSpeed": 3, "simulationSpace": "World",
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0.5, "count": 4}]},
        "shape": {"shape": "Circle", "radius": 2},
        "sizeOverLifetime": {"enabled": true, "size": [[0, 1], [1, 0, -1, -1]]},
        "colorOverLifetime": {"enabled": true, "color": [[0, "#FF0000FF"], [1, [0, 0, 1, 0]]]},
        "textureSheetAnimation": {"enabled": true, "tilesX": 4, "animation": "SingleRow"}})"));
    const ParticleSystem& system = *loaded->root()->GetComponent<ParticleSystem>();
    EXPECT_EQ(system.startLifetime.min, 0.5f);
    EXPECT_EQ(system.startLifetime.max, 1);
    EXPECT_EQ(system.startSpeed.min, 3);
    EXPECT_EQ(system.simulationSpace, ParticleSpace::World);
    ASSERT_EQ(system.emission.bursts.size(), 1u);
    EXPECT_EQ(system.emission.bursts[0].count, 4);
    EXPECT_EQ(system.shape.shape, ParticleShape::Circle);
    EXPECT_EQ(system.sizeOverLifetime.size.keys()[1].inTangent, -1);
    EXPECT_THAT(system.colorOverLifetime.color.Evaluate(1), IsNear(Color{0, 0, 1, 0}));
    EXPECT_EQ(system.textureSheetAnimation.animation, SheetAnimation::SingleRow);
    EXPECT_EQ(system.textureSheetAnimation.tilesY, 1);

    // Each pair holds a faulty component and a part of the message it must cause. Paths count
    // elements from 0: size/1/0 is the time of the second key, 0, which does not rise above the
    // first key's 1.
    const std::pair<std::string_view, std::string_view> faults[] = {
        {R"({"emission": {"rate": 4}})", "/ParticleSystem/emission/rate (node Fx): unknown member"},
        {R"({"startSpeed": [1, 2, 3]})", "/ParticleSystem/startSpeed (node Fx): expected a number or [min, max]"},
        {R"({"sizeOverLifetime": {"size": [[1, 0], [0, 1]]}})",
         "sizeOverLifetime/size/1/0 (node Fx): expected times that rise"},
        {R"({"colorOverLifetime": {"color": [[0, "red"]]}})", "colorOverLifetime/color/0/1"},
        {R"({"shape": {"shape": "Torus"}})", "/ParticleSystem/shape/shape"},
    };
    for (const auto& [fields, fault] : faults) {
        try {
            TemplateAsset::Load(source(fields));
            ADD_FAILURE() << fields;
        } catch (const AssetError& error) {
            EXPECT_THAT(error.what(), HasSubstr("fx/Fx.template.json"));
            EXPECT_THAT(error.what(), HasSubstr(std::string(fault)));
        }
    }
}

}  // namespace
}  // namespace stage
