#pragma once

#include <array>
#include <vector>

#include "platform/canvas/graphic.h"
#include "platform/math/rotation.h"
#include "platform/particles/particle_system.h"
#include "platform/render/quad_renderers.h"

namespace stage {

enum class UiParticleRenderMode : int32_t { Billboard = 0, StreachedBillboard = 1 };
STAGE_ENUM_NAMES(UiParticleRenderMode, Billboard, StreachedBillboard);

/// Draws the live particles of the node's particle system as quads of the UI mesh, so that they sort, mask and clip
/// with the window; the system's own renderer is kept off. Stretched quads turn and lengthen along the particle's
/// velocity. A playing system is drawn again every frame.
class UIParticles : public MaskableGraphic {
public:
    ParticleSystem* particleSystem() const { return m_ParticleSystem.Get(); }
    void SetParticleSystem(ParticleSystem* system);
    UiParticleRenderMode renderMode() const { return m_RenderMode; }
    void SetRenderMode(UiParticleRenderMode mode);

    /// The material's main texture; white without a material.
    Texture* mainTexture() const override;

    void Awake() override;
    void Update() override;

    // The steps of a mesh build.
    void GenerateParticlesBillboards(VertexHelper& mesh);
    void InitParticlesBuffer();
    void DrawParticleBillboard(const Particle& particle, VertexHelper& mesh);
    void GetStrechedBillboardsSizeAndRotation(const Particle& particle, float age01, Vec3& size, Quat& rotation) const;
    void EvaluateTexturesheetUVs(const Particle& particle, float ageSeconds);
    static void EvaluateQuadUVs(std::array<Vec2, 4>& uvs);

    size_t bufferLength() const { return m_Particles.size(); }

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;
    void _OnMaterialDirty() override;

private:
    Ref<ParticleSystem> m_ParticleSystem;
    UiParticleRenderMode m_RenderMode = UiParticleRenderMode::Billboard;
    float m_StretchedSpeedScale = 1;
    float m_StretchedLenghScale = 1;
    bool m_IgnoreTimescale = false;
    Ref<ParticleRenderer> m_ParticleSystemRenderer;
    std::vector<Particle> m_Particles;

    // Scratch shared by every instance: meshes are built on the main thread only.
    static inline std::array<Vec2, 4> _uvs{};
    static inline Vec3 _leftTop{0}, _rightTop{0}, _rightBottom{0}, _leftBottom{0};

public:
    /// Declared last: the members it names must be declared before it.
    static constexpr auto FIELDS = std::tuple_cat(
        MaskableGraphic::FIELDS, std::tuple{Field("m_RenderMode", &UIParticles::m_RenderMode),
                                            Field("m_StretchedSpeedScale", &UIParticles::m_StretchedSpeedScale),
                                            Field("m_StretchedLenghScale", &UIParticles::m_StretchedLenghScale),
                                            Field("m_IgnoreTimescale", &UIParticles::m_IgnoreTimescale)});
};

}  // namespace stage
