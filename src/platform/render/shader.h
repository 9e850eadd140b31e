#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector.h"
#include "platform/render/render_device.h"
#include "platform/render/shader_properties.h"

namespace stage {

/// What a shader is made of. The sources are GLSL ES 3.00 without the #version line. The vertex stage reads
/// a_position (world space), a_color, a_uv0 and a_uv1 and the matrix u_viewProjection; the fragment stage writes
/// o_color. Each property that a material or property block sets reaches the uniform of its name (a float as float,
/// a vector or colour as vec4, a texture as sampler2D). Besides: _MainTex is the texture drawn (a sprite's, or the
/// material's), _Time.x is the frame time in seconds, _SpriteRect the sprite's rectangle in texture coordinates
/// (lower left u, v, width, height). Each enabled keyword is #defined before the sources, and so are, for sources that
/// test them, STAGE_WHITE_COLOR where _Color is white, STAGE_WHITE_VERTICES where every vertex colour of the draw is
/// opaque white and STAGE_AFFINE_VIEW where the camera keeps w at 1: the engine's own shaders skip work there.
struct ShaderSource {
    std::string name;
    std::string vertex;
    std::string fragment;
    std::vector<std::string> keywords;
    BlendMode blend = BlendMode::Alpha;
    bool depthTest = false;
    bool depthWrite = false;
    bool cullBack = false;
    /// Below 2500: opaque, drawn first.
    int queue = 3000;
    /// Reads _SpriteRect, so that draws of different sprites are not joined.
    bool readsSpriteRect = false;
    /// What each property is where neither the material nor the renderer sets it: every uniform of the sources
    /// should have one, as a program keeps the last value given. _Color is white and _MainTex white unless set.
    ShaderProperties defaults;
};

/// A program by name, compiled for each set of keywords when first drawn. The engine's own:
/// - "Stage/Sprite": the texture times the vertex colour times _Color; for sprite renderers.
/// - "Stage/UI": the same, for canvas graphics.
/// - "Game/UI/UIGrayColor": the UI shader that, with the keyword STAGE_UI_GRAY, mixes each colour with its grey by
///   _Saturation (0 grey, 1 as it is), then tints it by _Color.
/// - "Game/UI/UIGrayColorEtc1": the same for atlases whose alpha is a texture of its own, _AlphaTex (its red).
/// - "Game/UI/GuideMask": _Color over everything but a hole, centred where a_uv1 is zero, a_uv1 being the position
///   in the graphic's own units from its centre: with _SHAPETYPE_CIRCLE a circle of radius _Radius that fades out
///   over _CircleFade; with _SHAPETYPE_RECTANGLE a rectangle _Width by _Heigth fading over _RectangleFade.
/// - "Game/Sprites/Sprites-UV": a sprite whose picture scrolls within its rectangle, _SpeedX and _SpeedY rectangles
///   a second.
/// - "Stage/Unlit": an opaque mesh, its texture times its vertex colours and _Color, with depth.
/// - "Stage/Particles/Additive": a sprite shader that adds its colour, for particles and trails.
/// Main thread only.
class Shader {
public:
    static constexpr uint32_t MAX_KEYWORDS = 16;
    /// Asks Program for the variant drawn where _Color is white, compiled with STAGE_WHITE_COLOR defined, for
    /// shaders whose sources test it (engineVariants).
    static constexpr uint32_t WHITE_COLOR = 1u << 31;
    /// The same for a draw whose every vertex colour is opaque white: STAGE_WHITE_VERTICES.
    static constexpr uint32_t WHITE_VERTICES = 1u << 30;
    /// The same for a camera whose view keeps w at 1, an orthographic one: STAGE_AFFINE_VIEW.
    static constexpr uint32_t AFFINE_VIEW = 1u << 29;

    explicit Shader(ShaderSource source);

    /// The shader of that name, or null; an unknown name is logged once.
    static std::shared_ptr<Shader> Find(std::string_view name);
    /// Adds a shader, or replaces the one of its name for materials made afterwards.
    static void Register(ShaderSource source);
    /// What draws in place of a missing shader: plain magenta.
    static const std::shared_ptr<Shader>& Placeholder();

    static int PropertyToID(std::string_view name) { return stage::PropertyToID(name); }
    static inline const int ID_COLOR = PropertyToID("_Color");
    static inline const int ID_MAIN_TEX = PropertyToID("_MainTex");

    const std::string& name() const { return _source.name; }
    const ShaderSource& source() const { return _source; }
    /// Which of WHITE_COLOR, WHITE_VERTICES and AFFINE_VIEW its sources test.
    uint32_t engineVariants() const { return _engineVariants; }
    /// The keyword's bit, or 0 when the shader has no such keyword.
    uint32_t KeywordBit(std::string_view keyword) const;

    /// The program for those keywords on the current device. A program that does not compile is logged once, and the
    /// placeholder's is given.
    ProgramId Program(uint32_t keywordMask);

private:
    ShaderSource _source;
    uint32_t _engineVariants = 0;
    struct Variant {
        uint32_t mask;
        ProgramId program;
    };
    std::vector<Variant> _variants;
    uint32_t _deviceGeneration = 0;
};

}  // namespace stage
