/*
 * Draws the particles of a particle system as quads in a canvas graphic's mesh. Update marks the
 * vertices dirty while the system runs and keeps the engine's own renderer off; the rebuild then
 * reaches OnPopulateMesh, which copies the live particles into a buffer and adds four vertices and
 * two triangles for each. The corner and UV members are scratch space overwritten per particle, so
 * a particle must be finished before the next one begins.
 */
#include "ui/widgets/ui_particles.h"

#include <cmath>

#include "base/util/math_util.h"
#include "platform/canvas/vertex_helper.h"
#include "platform/engine/clock.h"
#include "platform/math/random.h"
#include "platform/math/rotation.h"
#include "platform/render/shader.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"

namespace stage {

void UIParticles::SetParticleSystem(ParticleSystem* system) {
    if (m_ParticleSystem.Get() == system) return;
    m_ParticleSystem = system;
    SetAllDirty();
}

void UIParticles::SetRenderMode(UiParticleRenderMode mode) {
    if (m_RenderMode == mode) return;
    m_RenderMode = mode;
    SetAllDirty();
}

// Falls back to white when the graphic has no material of its own or that material has no main
// texture, so the quads keep their plain particle colours.
Texture* UIParticles::mainTexture() const {
    if (!hasOwnMaterial()) return Texture::White().get();
    const auto texture = material()->GetTexture(Shader::ID_MAIN_TEX);
    return texture ? texture.get() : Texture::White().get();
}

void UIParticles::_OnMaterialDirty() {
    if (ParticleRenderer* renderer = m_ParticleSystemRenderer.Get()) renderer->sharedMaterial = material();
}

void UIParticles::Awake() {
    auto* system = GetComponent<ParticleSystem>();
    auto* renderer = GetComponent<ParticleRenderer>();
    if (renderer) {
        // The graphic's own material wins; the renderer's is taken only where none is set.
        if (!hasOwnMaterial() && renderer->sharedMaterial) SetMaterial(renderer->sharedMaterial);
        // A stretching renderer overrides the mode stored on this component.
        if (renderer->renderMode == ParticleRenderMode::Stretch)
            m_RenderMode = UiParticleRenderMode::StreachedBillboard;
    }
    MaskableGraphic::Awake();
    SetParticleSystem(system);
    m_ParticleSystemRenderer = renderer;
    // Particles take no pointer input, and masking is forced on so that they are clipped like
    // other graphics.
    raycastTarget = false;
    if (!maskable) {
        maskable = true;
        SetMaterialDirty();
    }
}

// With the time scale ignored, the system is stepped here by unscaled time and redrawn each frame.
// Otherwise the mesh is rebuilt only while the system plays, and a halted one keeps its last mesh.
void UIParticles::Update() {
    ParticleSystem* system = m_ParticleSystem.Get();
    if (m_IgnoreTimescale) {
        if (system) {
            system->Simulate(Clock::unscaledDeltaTime(), true, false);
            SetVerticesDirty();
        }
    } else if (system && system->isPlaying()) {
        SetVerticesDirty();
    }
    // Checked each frame, since a renderer switched on again would draw the particles a second
    // time.
    if (ParticleRenderer* renderer = m_ParticleSystemRenderer.Get(); renderer && renderer->enabled()) {
        renderer->SetEnabled(false);
    }
}

void UIParticles::OnPopulateMesh(VertexHelper& mesh) {
    // Without a system the graphic is a plain rectangle in its vertex colour, with the full
    // texture across it.
    if (!m_ParticleSystem) {
        mesh.Clear();
        const Rect area = GetPixelAdjustedRect();
        const Rgba8 color = _vertexColor();
        mesh.AddVert({area.x, area.y, 0}, color, {0, 0});
        mesh.AddVert({area.x, area.y + area.height, 0}, color, {0, 1});
        mesh.AddVert({area.x + area.width, area.y + area.height, 0}, color, {1, 1});
        mesh.AddVert({area.x + area.width, area.y, 0}, color, {1, 0});
        mesh.AddTriangle(0, 1, 2);
        mesh.AddTriangle(2, 3, 0);
        return;
    }
    GenerateParticlesBillboards(mesh);
}

// The buffer grows but does not shrink: a limit going from 100 to 50 keeps 100 entries. Old
// contents are not kept, as GetParticles writes them anew.
void UIParticles::InitParticlesBuffer() {
    const ParticleSystem* system = m_ParticleSystem.Get();
    const size_t wanted = system ? static_cast<size_t>(std::max(system->maxParticles, 0)) : 0;
    if (m_Particles.size() < wanted) m_Particles = std::vector<Particle>(wanted);
}

void UIParticles::GenerateParticlesBillboards(VertexHelper& mesh) {
    InitParticlesBuffer();
    mesh.Clear();
    const ParticleSystem* system = m_ParticleSystem.Get();
    if (!system) return;
    // The buffer may be longer than the number of live particles, so only the returned count is
    // read.
    const int count = system->GetParticles(m_Particles);
    for (int index = 0; index < count; ++index) DrawParticleBillboard(m_Particles[static_cast<size_t>(index)], mesh);
}

void UIParticles::DrawParticleBillboard(const Particle& particle, VertexHelper& mesh) {
    if (!m_ParticleSystem) return;
    const ParticleSystem& system = *m_ParticleSystem;
    Vec3 position = particle.position;
    Quat rotation = FromEuler(particle.rotation3D);
    // The mesh is in the node's local space, so world positions are converted; local ones are used
    // as they are.
    if (system.simulationSpace == ParticleSpace::World) position = transform()->InverseTransformPoint(position);
    Vec3 size = system.GetCurrentSize(particle);
    // Age in seconds: a lifetime of 4 with 1 remaining gives 3, or 0.75 as a fraction. A lifetime
    // of zero counts as fully aged, which avoids the division.
    const float ageSeconds = particle.startLifetime - particle.remainingLifetime;
    // Must come before the corners are worked out, because it changes both size and rotation.
    if (m_RenderMode == UiParticleRenderMode::StreachedBillboard) {
        const float age01 = particle.startLifetime > 0 ? ageSeconds / particle.startLifetime : 1;
        GetStrechedBillboardsSizeAndRotation(particle, age01, size, rotation);
    }
    const float w = size.x, h = size.y;
    // Corners lie around the origin, so the rotation turns the quad about its centre before it is
    // moved into place.
    _leftTop = {-w / 2, h / 2, 0};
    _rightTop = {w / 2, h / 2, 0};
    _rightBottom = {w / 2, -h / 2, 0};
    _leftBottom = {-w / 2, -h / 2, 0};
    const Rgba8 color = Rgba8::From(system.GetCurrentColor(particle));
    if (system.textureSheetAnimation.enabled) {
        EvaluateTexturesheetUVs(particle, ageSeconds);
    } else {
        EvaluateQuadUVs(_uvs);
    }
    // Indices continue after the earlier particles: the third quad starts at 8 and uses 8, 9, 10
    // and 10, 11, 8. The vertex order must match that of _uvs.
    const int first = mesh.currentVertCount();
    mesh.AddVert(rotation * _leftBottom + position, color, _uvs[0]);
    mesh.AddVert(rotation * _leftTop + position, color, _uvs[1]);
    mesh.AddVert(rotation * _rightTop + position, color, _uvs[2]);
    mesh.AddVert(rotation * _rightBottom + position, color, _uvs[3]);
    mesh.AddTriangle(first, first + 1, first + 2);
    mesh.AddTriangle(first + 2, first + 3, first);
}

// Points the quad's height along the velocity, replacing the particle's own rotation. A velocity
// of (3, 0, 0) is a quarter turn from up, and the negative sign turns it clockwise to the right.
void UIParticles::GetStrechedBillboardsSizeAndRotation(const Particle& particle, float age01, Vec3& size,
                                                       Quat& rotation) const {
    if (!m_ParticleSystem) return;
    const VelocityOverLifetime& extra = m_ParticleSystem->velocityOverLifetime;
    const Vec3 added =
        extra.enabled ? Vec3(extra.x.Evaluate(age01), extra.y.Evaluate(age01), extra.z.Evaluate(age01)) : Vec3(0);
    const Vec3 velocity = particle.velocity + added;
    const float angle = MathUtil::Angle(velocity.x, velocity.y, velocity.z, 0, 1, 0);
    const float sign = velocity.x < 0 ? 1.0f : -1.0f;
    rotation = FromEuler({0, 0, sign * angle});
    // Height 1, length scale 2, speed scale 0.1 and speed 5 give 1 * 2 + 0.1 * 5 = 2.5.
    size.y = size.y * m_StretchedLenghScale + m_StretchedSpeedScale * glm::length(velocity);
}

void UIParticles::EvaluateTexturesheetUVs(const Particle& particle, float ageSeconds) {
    if (!m_ParticleSystem) return EvaluateQuadUVs(_uvs);
    const TextureSheetAnimation& sheet = m_ParticleSystem->textureSheetAnimation;
    // A sheet of no tiles or no cycles draws its first tile.
    const int nx = std::max(sheet.tilesX, 1), ny = std::max(sheet.tilesY, 1);
    // Length of one pass through the frames: a lifetime of 4 and 2 cycles give 2 seconds, so at
    // age 3 the curve is read at 1 / 2 = 0.5.
    const float cycle = particle.startLifetime / static_cast<float>(std::max(sheet.cycleCount, 1));
    const float progress = sheet.frameOverTime.Evaluate(cycle > 0 ? std::fmod(ageSeconds, cycle) / cycle : 0);
    int frame = 0;
    if (sheet.animation == SheetAnimation::SingleRow) {
        int row = sheet.rowIndex;
        if (sheet.rowMode == SheetRowMode::Random) {
            // The particle's own sequence: the row stays the same on every frame, and the engine's one generator
            // is left alone.
            Random random(particle.randomSeed);
            row = random.Range(0, ny);
        }
        // The clamp keeps a progress of 1 on the last column. With 4 columns, row 2 and progress
        // 0.5, the frame is 2 + 4 * 2 = 10.
        frame = std::clamp(static_cast<int>(std::floor(progress * static_cast<float>(nx))), 0, nx - 1) + nx * row;
    } else if (sheet.animation == SheetAnimation::WholeSheet) {
        frame = std::clamp(static_cast<int>(std::floor(progress * static_cast<float>(nx * ny))), 0, nx * ny - 1);
    }
    const int column = frame % nx, rowIndex = frame / nx;
    const float u = static_cast<float>(column) / static_cast<float>(nx);
    // Row 0 is the top of the sheet while v grows upwards, so rows are flipped. Frame 8 of a 4 by
    // 4 sheet is column 0, row 2, with its lower left corner at (0, 0.25).
    const float v = static_cast<float>(ny - 1 - rowIndex) / static_cast<float>(ny);
    const float du = 1.0f / static_cast<float>(nx), dv = 1.0f / static_cast<float>(ny);
    _uvs = {Vec2(u, v), Vec2(u, v + dv), Vec2(u + du, v + dv), Vec2(u + du, v)};
}

// The whole texture, in the vertex order of the quad: left bottom, left top, right top, right
// bottom.
void UIParticles::EvaluateQuadUVs(std::array<Vec2, 4>& uvs) {
    uvs = {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)};
}

STAGE_COMPONENT(UIParticles);

}  // namespace stage
