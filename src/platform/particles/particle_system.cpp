/*
 * Emits, ages and moves particles on the CPU and turns the live ones into quads for a camera.
 * Enabled systems sit in one shared list, which the frame stage walks, stepping those that play;
 * Simulate runs the same step by hand. A step first ages and moves what lives, then works out what
 * was born within it, so a newborn is carried forward once, by the function that makes it. The
 * play state and the emitting flag are separate: emission can end while particles live on, and the
 * step sets the state to Stopped when both are over.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/clock.h"
#include "platform/math/scalar.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "platform/util/error.h"
#include "platform/util/immortal.h"

namespace stage {

namespace {

constexpr float GRAVITY = 9.81f;
/// Longer steps are taken in parts, so that a hitch or a long Simulate emits and moves as shorter frames would.
constexpr float LONGEST_STEP = 0.05f;
// At 0.05 seconds a step this covers 60 seconds. Beyond that the steps grow instead of their
// number: 120 seconds are taken in steps of 0.1.
constexpr float MOST_STEPS = 1200;

// An even draw of the height and of the turn spreads directions evenly over the sphere, as bands
// of equal height on a sphere have equal area. A z of 0.6 leaves a ring of radius 0.8.
Vec3 RandomDirection(Random& random) {
    const float z = random.Range(-1.f, 1.f);
    const float turn = random.Range(0.f, 2 * std::numbers::pi_v<float>);
    const float across = std::sqrt(std::max(0.f, 1 - z * z));
    return {across * std::cos(turn), across * std::sin(turn), z};
}

}  // namespace

/// Steps the playing systems at the frame's animation stage, after the animators.
struct ParticleStage {
    std::vector<Ref<ParticleSystem>> systems;

    static ParticleStage& Get() { return Immortal<ParticleStage>(); }

    static void Run() {
        // The loop walks a copy, so a change to the list during a step cannot upset the iteration.
        // Whether a system still exists and plays is asked when its turn comes.
        const std::vector<Ref<ParticleSystem>> snapshot = Get().systems;
        for (const Ref<ParticleSystem>& held : snapshot) {
            ParticleSystem* system = held.Get();
            if (!system || !system->isActiveAndEnabled() || !system->isPlaying()) continue;
            const float seconds = system->useUnscaledTime ? Clock::unscaledDeltaTime() : Clock::deltaTime();
            Guarded([&] { system->_Step(seconds); });
        }
    }
};

void ParticleSystem::Play(bool withChildren) {
    _Apply(withChildren, &ParticleSystem::_DoPlay);
}

void ParticleSystem::Pause(bool withChildren) {
    _Apply(withChildren, &ParticleSystem::_DoPause);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    _Apply(withChildren, clear ? &ParticleSystem::_DoStopAndClear : &ParticleSystem::_DoStop);
}

void ParticleSystem::Clear(bool withChildren) {
    _Apply(withChildren, &ParticleSystem::_DoClear);
}

// The state is set to Playing first because _Step does nothing in any other. A system that runs
// out during the step stays Stopped; the others end Paused, so a later call with `restart` off
// goes on from there.
void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    std::vector<ParticleSystem*> systems = {this};
    if (withChildren) systems = node()->GetComponentsInChildren<ParticleSystem>(true);
    for (ParticleSystem* system : systems) {
        if (restart || system->_state == State::Stopped) system->_Restart();
        system->_state = State::Playing;
        system->_Step(seconds);
        if (system->_state == State::Playing) system->_state = State::Paused;
    }
}

int ParticleSystem::GetParticles(std::span<Particle> into) const {
    const size_t count = std::min(into.size(), _particles.size());
    std::copy_n(_particles.begin(), count, into.begin());
    return static_cast<int>(count);
}

Vec3 ParticleSystem::GetCurrentSize(const Particle& particle) const {
    return sizeOverLifetime.enabled ? particle.startSize * sizeOverLifetime.size.Evaluate(particle.age01())
                                    : particle.startSize;
}

Color ParticleSystem::GetCurrentColor(const Particle& particle) const {
    return colorOverLifetime.enabled ? particle.startColor * colorOverLifetime.color.Evaluate(particle.age01())
                                     : particle.startColor;
}

Vec3 ParticleSystem::GetTotalVelocity(const Particle& particle) const {
    if (!velocityOverLifetime.enabled) return particle.velocity;
    const float age = particle.age01();
    return particle.velocity + Vec3(velocityOverLifetime.x.Evaluate(age), velocityOverLifetime.y.Evaluate(age),
                                    velocityOverLifetime.z.Evaluate(age));
}

// Counts tiles from the upper left, then flips the row, as v grows upwards. On a sheet of 4 by 2 a
// progress of 0.7 gives frame 5, column 1 of row 1, so the tile is {0.25, 0, 0.25, 0.5}.
Vec4 ParticleSystem::GetTextureSheetTile(const Particle& particle) const {
    const TextureSheetAnimation& sheet = textureSheetAnimation;
    if (!sheet.enabled) return {0, 0, 1, 1};
    const int across = std::max(sheet.tilesX, 1);
    const int down = std::max(sheet.tilesY, 1);
    // A life of 6 seconds in 3 cycles gives cycles of 2 seconds, so at age 5 the curve is read at
    // 0.5.
    const float cycle = particle.startLifetime / static_cast<float>(std::max(sheet.cycleCount, 1));
    const float age = particle.startLifetime - particle.remainingLifetime;
    const float progress = cycle > 0 ? sheet.frameOverTime.Evaluate(std::fmod(age, cycle) / cycle) : 0;
    int frame = 0;
    if (sheet.animation == SheetAnimation::SingleRow) {
        int row = std::clamp(sheet.rowIndex, 0, down - 1);
        // A generator made anew from the particle's own seed yields the same row on every call, so
        // the particle does not jump between rows from frame to frame.
        if (sheet.rowMode == SheetRowMode::Random) row = Random(particle.randomSeed).Range(0, down);
        frame = std::clamp(FloorToInt(progress * static_cast<float>(across)), 0, across - 1) + across * row;
    } else {
        // A progress of 1 would give the frame after the last; the clamp holds it on the last.
        frame = std::clamp(FloorToInt(progress * static_cast<float>(across * down)), 0, across * down - 1);
    }
    const int column = frame % across;
    const int row = frame / across;
    return {static_cast<float>(column) / across, static_cast<float>(down - 1 - row) / down, 1.f / across, 1.f / down};
}

// Adds to `quads` without clearing it. Local particles go through the node's matrix and take its
// scale; world particles are already in place, so both are left neutral. Without a
// ParticleRenderer on the node they are drawn as billboards.
void ParticleSystem::AppendQuads(const Camera& camera, std::vector<Quad>& quads) {
    const auto* renderer = GetComponent<ParticleRenderer>();
    const ParticleRenderMode mode = renderer ? renderer->renderMode : ParticleRenderMode::Billboard;
    const bool local = simulationSpace == ParticleSpace::Local;
    const Vec3 scale = local ? transform()->lossyScale() : Vec3(1);
    const Mat4 world = local ? transform()->localToWorldMatrix() : Mat4(1);
    quads.reserve(quads.size() + _particles.size());
    for (const Particle& particle : _particles) {
        const Vec3 center = Vec3(world * Vec4(particle.position, 1));
        const Vec3 size = GetCurrentSize(particle) * scale;
        const Rgba8 color = Rgba8::From(GetCurrentColor(particle));
        const Vec4 tile = GetTextureSheetTile(particle);
        const float degrees = particle.rotation3D.z;
        if (mode == ParticleRenderMode::Stretch) {
            Vec3 velocity = GetTotalVelocity(particle);
            if (local) velocity = transform()->TransformDirection(velocity);
            const float speed = glm::length(velocity);
            // A particle at rest has no direction to stretch along, so it falls through to the
            // billboard at the end of the loop.
            if (speed > 1e-6f) {
                // Its own height, plus the way that it goes in a tenth of a second, along its flight.
                const Vec3 half = velocity / speed * ((size.y + speed * 0.1f) / 2);
                // With a height of 1 and a speed of 5 the ribbon is 1.5 long, 0.75 to either side
                // of the centre. The particle's rotation plays no part.
                quads.push_back(Ribbon(camera, center - half, center + half, size.x, size.x, color, tile));
                continue;
            }
        }
        if (mode == ParticleRenderMode::HorizontalBillboard || mode == ParticleRenderMode::VerticalBillboard) {
            // Flat in the world's x-z plane, or upright in its x-y plane, turned about the plane's normal.
            const float radians = glm::radians(degrees);
            const Vec2 across = Vec2(std::cos(radians), std::sin(radians)) * (size.x / 2);
            const Vec2 up = Vec2(-std::sin(radians), std::cos(radians)) * (size.y / 2);
            const auto place = [&](Vec2 offset) {
                return mode == ParticleRenderMode::HorizontalBillboard ? center + Vec3(offset.x, 0, offset.y)
                                                                       : center + Vec3(offset.x, offset.y, 0);
            };
            quads.push_back(
                {{place(-across - up), place(-across + up), place(across + up), place(across - up)}, color, tile});
            continue;
        }
        quads.push_back(Billboard(camera, center, {size.x, size.y}, degrees, color, tile));
    }
}

void ParticleSystem::StepAll() {
    ParticleStage::Run();
}

void ParticleSystem::OnEnable() {
    ParticleStage& stage = ParticleStage::Get();
    stage.systems.push_back(this);
    // Shown again, a system starts afresh: nothing of its last showing lingers.
    const bool wasPlaying = _state != State::Stopped;
    _particles.clear();
    // Has to come before _DoPlay, which restarts only a stopped system, and after the old state is
    // read. A paused system counts as playing there and comes back running.
    _state = State::Stopped;
    _isEmitting = false;
    if (playOnAwake || wasPlaying) _DoPlay();
}

// Leaves the state as it is, since OnEnable reads it to decide whether to play again.
void ParticleSystem::OnDisable() {
    auto& systems = ParticleStage::Get().systems;
    systems.erase(std::remove(systems.begin(), systems.end(), Ref<ParticleSystem>(this)), systems.end());
}

void ParticleSystem::_Restart() {
    _particles.clear();
    _time = 0;
    _played = 0;
    _emitDebt = 0;
    // One number from the shared generator seeds the system's own, so the shared sequence moves on
    // by one per restart, however many particles are emitted.
    _random = Random(Random::Shared().Next());
    _isEmitting = true;
}

void ParticleSystem::_Step(float seconds) {
    // However long the span, it takes a bounded number of steps.
    const float longest = std::max(LONGEST_STEP, seconds / MOST_STEPS);
    while (seconds > 0 && _state == State::Playing) {
        const float step = std::min(seconds, longest);
        seconds -= step;

        const Vec3 gravity = _Gravity();
        std::erase_if(_particles, [&](Particle& particle) {
            particle.remainingLifetime -= step;
            if (particle.remainingLifetime <= 0) return true;
            particle.velocity += gravity * step;
            particle.position += GetTotalVelocity(particle) * step;
            return false;
        });

        if (_isEmitting) {
            const float cycle = std::max(duration, 0.001f);
            // `from` and `to` bound the stretch of emission time that this step covers, counted
            // from the end of the start delay. With a delay of 1, a step from 0.98 to 1.03 covers
            // 0 to 0.03.
            const float from = std::max(_played - startDelay, 0.f);
            _played += step;
            float to = _played - startDelay;
            if (!looping) to = std::min(to, cycle);
            if (to > from) {
                // Each particle is born at its moment within the step and has aged since.
                _emitDebt += std::max(emission.rateOverTime, 0.f) * (to - from);
                // The fraction is carried over: at 50 a second a step of 0.05 owes 2.5, emits 2
                // and keeps 0.5 for the next. Particles that find no room are dropped, not owed.
                const int steady = FloorToInt(_emitDebt);
                _emitDebt -= static_cast<float>(steady);
                int room = std::max(maxParticles, 0) - particleCount();
                for (int index = 0; index < steady && room > 0; ++index, --room) {
                    // Ages lie at the middles of equal slices of the step: two particles in 0.05
                    // seconds are 0.0125 and 0.0375 old.
                    _Emit((to - from) * (static_cast<float>(index) + 0.5f) / static_cast<float>(steady));
                }
                // A step may cross the end of a cycle, so each round that it touches is tried.
                // From 4.98 to 5.02 with a cycle of 5 these are rounds 0 and 1, and a burst at
                // time 0 fires in round 1, aged 0.02.
                const auto first = ToInt<int64_t>(std::floor(from / cycle));
                const auto last = looping ? ToInt<int64_t>(std::floor(to / cycle)) : 0;
                for (int64_t round = first; round <= last; ++round) {
                    for (const ParticleBurst& burst : emission.bursts) {
                        const double at = static_cast<double>(round) * cycle + burst.time;
                        // The stretch includes its start and leaves out its end, so a burst on the
                        // border of two steps fires once. One timed at or after the cycle's end is
                        // skipped.
                        if (at < from || at >= to || burst.time >= cycle) continue;
                        for (int index = 0; index < burst.count && room > 0; ++index, --room) {
                            _Emit(to - static_cast<float>(at));
                        }
                    }
                }
            }
            // During the start delay `to` is negative, and the time reads 0.
            _time = looping ? std::fmod(std::max(to, 0.f), cycle) : std::clamp(to, 0.f, cycle);
            if (!looping && to >= cycle) _isEmitting = false;
        }
        if (!_isEmitting && _particles.empty()) _state = State::Stopped;
    }
}

// Local particles need the world's down in the node's own axes, so that they fall downwards even
// when the node is tilted.
Vec3 ParticleSystem::_Gravity() const {
    const Vec3 down(0, -GRAVITY * gravityModifier, 0);
    return simulationSpace == ParticleSpace::Local ? transform()->InverseTransformDirection(down) : down;
}

// The random numbers are drawn in a fixed order: shape, speed, lifetime, size, rotation, seed.
// Moving or adding a draw changes what a seeded run shows.
void ParticleSystem::_Emit(float age) {
    if (particleCount() >= maxParticles) return;
    const bool world = simulationSpace == ParticleSpace::World;
    {
        Vec3 position(0);
        Vec3 direction(0, 0, 1);
        switch (shape.shape) {
            case ParticleShape::Point:
                direction = RandomDirection(_random);
                break;
            case ParticleShape::Sphere:
                direction = RandomDirection(_random);
                position = direction * (shape.radius * _random.Value());
                break;
            case ParticleShape::Circle: {
                const float turn = _random.Range(0.f, 2 * std::numbers::pi_v<float>);
                direction = {std::cos(turn), std::sin(turn), 0};
                position = direction * (shape.radius * _random.Value());
                break;
            }
            case ParticleShape::Cone: {
                const float turn = _random.Range(0.f, 2 * std::numbers::pi_v<float>);
                // The root spreads the starts evenly over the disc, and the same factor sets the
                // tilt, so the flight fans out from the axis. With radius 1 and angle 25 a draw of
                // 0.25 gives 0.5: a start halfway out, tilted by 12.5 degrees.
                const float out = std::sqrt(_random.Value());
                const float tilt = glm::radians(std::clamp(shape.angle, 0.f, 90.f)) * out;
                position = Vec3(std::cos(turn), std::sin(turn), 0) * (shape.radius * out);
                direction = {std::sin(tilt) * std::cos(turn), std::sin(tilt) * std::sin(turn), std::cos(tilt)};
                break;
            }
            case ParticleShape::Box:
                position = Vec3(_random.Range(-0.5f, 0.5f), _random.Range(-0.5f, 0.5f), _random.Range(-0.5f, 0.5f)) *
                           shape.box;
                break;
        }
        Particle particle;
        const float speed = startSpeed.Draw(_random);
        particle.position = world ? transform()->TransformPoint(position) : position;
        particle.velocity = (world ? transform()->TransformDirection(direction) : direction) * speed;
        // The floor keeps the lifetime above zero, so that age01 has something to divide by.
        particle.startLifetime = particle.remainingLifetime = std::max(startLifetime.Draw(_random), 1e-4f);
        particle.startSize = Vec3(startSize.Draw(_random));
        particle.rotation3D = {0, 0, startRotation.Draw(_random)};
        particle.startColor = startColor;
        particle.randomSeed = static_cast<uint32_t>(_random.Next());
        particle.remainingLifetime -= age;
        // A life no longer than `age` began and ended within the step, so the particle is not
        // stored, though its random numbers are spent.
        if (particle.remainingLifetime <= 0) return;
        particle.velocity += _Gravity() * age;
        particle.position += GetTotalVelocity(particle) * age;
        _particles.push_back(particle);
    }
}

void ParticleSystem::_Apply(bool withChildren, void (ParticleSystem::*action)()) {
    if (!withChildren) {
        (this->*action)();
        return;
    }
    for (ParticleSystem* system : node()->GetComponentsInChildren<ParticleSystem>(true)) (system->*action)();
}

void ParticleSystem::_DoPlay() {
    if (_state == State::Stopped) _Restart();
    _state = State::Playing;
}

void ParticleSystem::_DoPause() {
    if (_state == State::Playing) _state = State::Paused;
}

// A playing system with live particles stays Playing, so that the frame stage goes on stepping
// them; _Step sets Stopped when the last one dies.
void ParticleSystem::_DoStop() {
    _isEmitting = false;
    if (_particles.empty()) _state = State::Stopped;
}

void ParticleSystem::_DoStopAndClear() {
    _isEmitting = false;
    _particles.clear();
    _state = State::Stopped;
}

// An emitting system goes on from empty; one that was only living out its particles has nothing
// left and stops.
void ParticleSystem::_DoClear() {
    _particles.clear();
    if (!_isEmitting) _state = State::Stopped;
}

STAGE_COMPONENT(ParticleSystem);

}  // namespace stage
