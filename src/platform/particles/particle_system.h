#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/random.h"
#include "platform/particles/particle_fields.h"
#include "platform/render/quad_renderers.h"
#include "platform/scene/component.h"

namespace stage {

/// A number drawn anew for each particle between two bounds; in content a number or [min, max].
struct MinMax {
    float min = 0, max = 0;

    constexpr MinMax() = default;
    constexpr MinMax(float value) : min(value), max(value) {}
    constexpr MinMax(float low, float high) : min(low), max(high) {}
    float Draw(Random& random) const { return random.Range(min, max); }
};

template <>
struct FieldCodec<MinMax> : PlainCopy<MinMax> {
    static void Load(const Json& json, MinMax& value, FieldLoader& loader);
};

/// Where particles live: below the system's node, moving with it, or in the world, left behind as it moves.
enum class ParticleSpace { Local = 0, World = 1 };
STAGE_ENUM_NAMES(ParticleSpace, Local, World);

enum class ParticleShape { Point = 0, Sphere = 1, Circle = 2, Cone = 3, Box = 4 };
STAGE_ENUM_NAMES(ParticleShape, Point, Sphere, Circle, Cone, Box);

/// The tiles of a texture-sheet animation: all of them in turn, or those of one row.
enum class SheetAnimation { WholeSheet = 0, SingleRow = 1 };
STAGE_ENUM_NAMES(SheetAnimation, WholeSheet, SingleRow);
enum class SheetRowMode { Custom = 0, Random = 1 };
STAGE_ENUM_NAMES(SheetRowMode, Custom, Random);

struct ParticleBurst {
    /// Seconds into each cycle.
    float time = 0;
    int count = 10;
    static constexpr auto MEMBERS =
        std::tuple{Field("time", &ParticleBurst::time), Field("count", &ParticleBurst::count)};
};

struct ParticleEmission {
    /// Particles a second.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    static constexpr auto MEMBERS =
        std::tuple{Field("rateOverTime", &ParticleEmission::rateOverTime), Field("bursts", &ParticleEmission::bursts)};
};

/// Where particles start and where they head: from the node's origin in a random direction (Point, Sphere), from a
/// sphere or a circle in the node's x-y plane outwards, from a disc within a cone about the node's z axis, or from
/// within a box along z.
struct ParticleShapeModule {
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1;
    /// Degrees from the axis of a cone to its side.
    float angle = 25;
    Vec3 box{1, 1, 1};
    static constexpr auto MEMBERS =
        std::tuple{Field("shape", &ParticleShapeModule::shape), Field("radius", &ParticleShapeModule::radius),
                   Field("angle", &ParticleShapeModule::angle), Field("box", &ParticleShapeModule::box)};
};

/// A factor on the start size over a particle's life, from 0 at birth to 1 at death.
struct SizeOverLifetime {
    bool enabled = false;
    Curve size = Curve::Linear({{0, 1}, {1, 1}});
    static constexpr auto MEMBERS =
        std::tuple{Field("enabled", &SizeOverLifetime::enabled), Field("size", &SizeOverLifetime::size)};
};

/// A tint on the start colour over a particle's life.
struct ColorOverLifetime {
    bool enabled = false;
    Gradient color;
    static constexpr auto MEMBERS =
        std::tuple{Field("enabled", &ColorOverLifetime::enabled), Field("color", &ColorOverLifetime::color)};
};

/// Units a second added to each particle's own velocity over its life, in the system's space.
struct VelocityOverLifetime {
    bool enabled = false;
    Curve x, y, z;
    static constexpr auto MEMBERS =
        std::tuple{Field("enabled", &VelocityOverLifetime::enabled), Field("x", &VelocityOverLifetime::x),
                   Field("y", &VelocityOverLifetime::y), Field("z", &VelocityOverLifetime::z)};
};

/// Shows each particle as a tile of a sheet of tilesX by tilesY, tile 0 at the upper left, counting along rows.
/// `frameOverTime` gives the progress through the tiles, 0 to 1, over each of `cycleCount` cycles of a life.
struct TextureSheetAnimation {
    bool enabled = false;
    int tilesX = 1;
    int tilesY = 1;
    SheetAnimation animation = SheetAnimation::WholeSheet;
    SheetRowMode rowMode = SheetRowMode::Custom;
    int rowIndex = 0;
    int cycleCount = 1;
    Curve frameOverTime = Curve::Linear({{0, 0}, {1, 1}});
    static constexpr auto MEMBERS = std::tuple{Field("enabled", &TextureSheetAnimation::enabled),
                                               Field("tilesX", &TextureSheetAnimation::tilesX),
                                               Field("tilesY", &TextureSheetAnimation::tilesY),
                                               Field("animation", &TextureSheetAnimation::animation),
                                               Field("rowMode", &TextureSheetAnimation::rowMode),
                                               Field("rowIndex", &TextureSheetAnimation::rowIndex),
                                               Field("cycleCount", &TextureSheetAnimation::cycleCount),
                                               Field("frameOverTime", &TextureSheetAnimation::frameOverTime)};
};

/// One live particle, in the system's space.
struct Particle {
    Vec3 position{0};
    /// Its own velocity, without what VelocityOverLifetime adds.
    Vec3 velocity{0};
    /// Euler degrees; particles turn only in the plane that faces the camera, about z.
    Vec3 rotation3D{0};
    Vec3 startSize{1};
    Color startColor;
    float startLifetime = 1;
    float remainingLifetime = 1;
    /// Fixed for the particle's life, for whatever must be drawn the same each frame.
    uint32_t randomSeed = 0;

    /// 0 at birth, 1 at death.
    float age01() const { return startLifetime > 0 ? 1 - remainingLifetime / startLifetime : 1; }
};

/// Emits, moves and ages particles, and hands them to the ParticleRenderer on its node as quads. Each frame's
/// animation stage, after the routines, steps every playing system by the frame's scaled time (or unscaled, with
/// `useUnscaledTime`); Simulate steps one by hand. A system draws its random numbers from a sequence seeded by the
/// engine's one generator whenever it starts afresh, so a seeded run repeats. A system that plays on awake starts
/// afresh, empty, whenever its node is shown again.
class ParticleSystem : public Component, public QuadSource {
public:
    /// Seconds of one cycle of emission.
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    /// Seconds before the first emission of a play.
    float startDelay = 0;
    MinMax startLifetime = 5;
    MinMax startSpeed = 5;
    MinMax startSize = 1;
    /// Degrees.
    MinMax startRotation = 0;
    Color startColor;
    /// Times the world's gravity, 9.81 units a second squared downwards.
    float gravityModifier = 0;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    bool useUnscaledTime = false;
    /// Emission pauses while this many particles live.
    int maxParticles = 1000;
    ParticleEmission emission;
    ParticleShapeModule shape;
    SizeOverLifetime sizeOverLifetime;
    ColorOverLifetime colorOverLifetime;
    VelocityOverLifetime velocityOverLifetime;
    TextureSheetAnimation textureSheetAnimation;

    static constexpr auto FIELDS = std::tuple{
        Field("duration", &ParticleSystem::duration),
        Field("looping", &ParticleSystem::looping),
        Field("playOnAwake", &ParticleSystem::playOnAwake),
        Field("startDelay", &ParticleSystem::startDelay),
        Field("startLifetime", &ParticleSystem::startLifetime),
        Field("startSpeed", &ParticleSystem::startSpeed),
        Field("startSize", &ParticleSystem::startSize),
        Field("startRotation", &ParticleSystem::startRotation),
        Field("startColor", &ParticleSystem::startColor),
        Field("gravityModifier", &ParticleSystem::gravityModifier),
        Field("simulationSpace", &ParticleSystem::simulationSpace),
        Field("useUnscaledTime", &ParticleSystem::useUnscaledTime),
        Field("maxParticles", &ParticleSystem::maxParticles),
        Field("emission", &ParticleSystem::emission),
        Field("shape", &ParticleSystem::shape),
        Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime),
        Field("colorOverLifetime", &ParticleSystem::colorOverLifetime),
        Field("velocityOverLifetime", &ParticleSystem::velocityOverLifetime),
        Field("textureSheetAnimation", &ParticleSystem::textureSheetAnimation),
    };

    /// Starts emitting, afresh when stopped, or goes on when paused. With `withChildren`, the systems of the nodes
    /// below too.
    void Play(bool withChildren = true);
    /// Holds every particle where it is.
    void Pause(bool withChildren = true);
    /// Ends emission; with `clear` the live particles go too, else they live out their lives.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    /// Steps by `seconds` now, as the frame stage would, afresh from an empty system with `restart` or when stopped.
    /// The system is left paused, so that the frame stage does not step it too: what steps it by hand steps it
    /// each time.
    void Simulate(float seconds, bool withChildren = true, bool restart = true);

    /// Emitting or with particles alive, and not paused.
    bool isPlaying() const { return _state == State::Playing; }
    bool isPaused() const { return _state == State::Paused; }
    bool isStopped() const { return _state == State::Stopped; }
    bool isEmitting() const { return _isEmitting; }
    /// Seconds into the present cycle.
    float time() const { return _time; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    /// Copies the live particles, oldest first, as many as fit; returns how many.
    int GetParticles(std::span<Particle> into) const;

    /// The particle's size and colour as it is drawn now: its start values through the lifetime modules.
    Vec3 GetCurrentSize(const Particle& particle) const;
    Color GetCurrentColor(const Particle& particle) const;
    /// The particle's velocity with what VelocityOverLifetime adds.
    Vec3 GetTotalVelocity(const Particle& particle) const;
    /// The particle's tile of the texture sheet, as the renderer takes it: lower left u, v, width, height; the whole
    /// texture when the sheet is off.
    Vec4 GetTextureSheetTile(const Particle& particle) const;

    void AppendQuads(const Camera& camera, std::vector<Quad>& quads) override;
    /// Steps every system that plays, by its frame time. The frame's animation stage.
    static void StepAll();

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };

    void _Restart();
    void _Step(float seconds);
    /// One particle, `age` seconds old.
    void _Emit(float age);
    Vec3 _Gravity() const;
    void _Apply(bool withChildren, void (ParticleSystem::*action)());
    void _DoPlay();
    void _DoPause();
    void _DoStop();
    void _DoStopAndClear();
    void _DoClear();

    friend struct ParticleStage;

    State _state = State::Stopped;
    bool _isEmitting = false;
    float _time = 0;
    /// Seconds since the play began, the start delay included.
    float _played = 0;
    float _emitDebt = 0;
    Random _random;
    std::vector<Particle> _particles;
};

}  // namespace stage
