/*
 * Holds the GLSL of the built-in shaders, a table of shaders by name, and the step that turns a
 * shader and a keyword mask into a device program. The table is filled with the built-ins on its
 * first use, whether by Find or Register, so a registered shader can replace a built-in. Program
 * prefixes the sources with one #define per mask bit, compiles them on first demand and remembers
 * the result until the device generation changes. The magenta placeholder lives outside the table
 * and stands in when compiling fails.
 */
#include "platform/render/shader.h"

#include <unordered_map>

#include "platform/render/graphics.h"
#include "platform/render/missing.h"
#include "platform/render/texture.h"
#include "platform/util/error.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"
#include "platform/util/string_map.h"

namespace stage {
namespace {

// Where the view keeps w at 1 (an orthographic camera, as every 2D one is), interpolating for perspective gives the
// same values at more cost: the varyings are interpolated straight where the device can.
constexpr std::string_view INTERPOLATION = R"(
#if defined(STAGE_AFFINE_VIEW) && defined(GL_NV_shader_noperspective_interpolation)
#define STAGE_INTERPOLATED noperspective
#else
#define STAGE_INTERPOLATED
#endif
)";

constexpr std::string_view VERTEX = R"(
in vec3 a_position;
in vec4 a_color;
in vec2 a_uv0;
in vec2 a_uv1;
uniform mat4 u_viewProjection;
STAGE_INTERPOLATED out vec4 v_color;
STAGE_INTERPOLATED out vec2 v_uv0;
STAGE_INTERPOLATED out vec2 v_uv1;
void main() {
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
    v_color = a_color;
    v_uv0 = a_uv0;
    v_uv1 = a_uv1;
}
)";

constexpr std::string_view FRAGMENT_HEAD = R"(
STAGE_INTERPOLATED in vec4 v_color;
STAGE_INTERPOLATED in vec2 v_uv0;
STAGE_INTERPOLATED in vec2 v_uv1;
out vec4 o_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
)";

std::string VertexSource() {
    return std::string(INTERPOLATION) + std::string(VERTEX);
}

// The interpolation block goes first because the varyings in the head are declared with its
// STAGE_INTERPOLATED macro. The body can rely on the head's varyings, o_color, _MainTex and
// _Color.
std::string Fragment(std::string_view body) {
    return std::string(INTERPOLATION) + std::string(FRAGMENT_HEAD) + std::string(body);
}

// The software renderer draws a plain textured and coloured picture on a much faster road than one with a uniform
// in it: a white _Color, the usual one, draws without the multiplication. Where every vertex is white, as most
// pictures are, the vertex colour is neither multiplied nor interpolated: a fifth of a picture's cost.
constexpr std::string_view TINTED = R"(
void main() {
    vec4 color = texture(_MainTex, v_uv0);
#ifndef STAGE_WHITE_VERTICES
    color *= v_color;
#endif
#ifndef STAGE_WHITE_COLOR
    color *= _Color;
#endif
    o_color = color;
}
)";

// The grey is taken after the vertex colour but before _Color, so _Color still tints a fully grey
// picture. At _Saturation 0 pure red becomes 0.299 in all three channels. Without STAGE_UI_GRAY,
// _Saturation has no effect.
constexpr std::string_view GRAY = R"(
uniform float _Saturation;
#ifdef WITH_ALPHA_TEXTURE
uniform sampler2D _AlphaTex;
#endif
void main() {
    vec4 color = texture(_MainTex, v_uv0) * v_color;
#ifdef WITH_ALPHA_TEXTURE
    color.a = texture(_AlphaTex, v_uv0).r * v_color.a;
#endif
#ifdef STAGE_UI_GRAY
    float grey = dot(color.rgb, vec3(0.299, 0.587, 0.114));
    color.rgb = mix(vec3(grey), color.rgb, clamp(_Saturation, 0.0, 1.0));
#endif
    o_color = color * _Color;
}
)";

// Here `open` scales the alpha: 0 leaves the hole clear, 1 covers fully, and with neither keyword
// it stays 1 everywhere. A circle of radius 100 fading over 20 gives 0.5 at distance 110. A
// rectangle 200 by 100 fading over 10 gives 0.5 at (105, 0), since max(5, -50) / 10 is 0.5. The
// small floor keeps a fade of 0 from dividing by zero and makes a hard edge. With both keywords
// the circle wins.
constexpr std::string_view GUIDE_MASK = R"(
uniform float _Radius;
uniform float _CircleFade;
uniform float _Width;
uniform float _Heigth;
uniform float _RectangleFade;
void main() {
    float open = 1.0;
#if defined(_SHAPETYPE_CIRCLE)
    open = clamp((length(v_uv1) - _Radius) / max(_CircleFade, 0.0001), 0.0, 1.0);
#elif defined(_SHAPETYPE_RECTANGLE)
    vec2 outside = abs(v_uv1) - vec2(_Width, _Heigth) * 0.5;
    open = clamp(max(outside.x, outside.y) / max(_RectangleFade, 0.0001), 0.0, 1.0);
#endif
    vec4 color = texture(_MainTex, v_uv0) * v_color * _Color;
    o_color = vec4(color.rgb, color.a * open);
}
)";

// Scales the coordinate to 0..1 within the sprite's rectangle, shifts it, wraps it with fract and
// scales it back, so neighbours in an atlas are not scrolled into. With a rectangle at u 0.5,
// width 0.25, u 0.6 becomes 0.4; a shift of 0.7 makes 1.1, wrapped to 0.1, which is u 0.525.
constexpr std::string_view SCROLLING = R"(
uniform vec4 _SpriteRect;
uniform vec4 _Time;
uniform float _SpeedX;
uniform float _SpeedY;
void main() {
    vec2 size = max(_SpriteRect.zw, vec2(0.000001));
    vec2 inside = fract((v_uv0 - _SpriteRect.xy) / size + _Time.x * vec2(_SpeedX, _SpeedY));
    o_color = texture(_MainTex, _SpriteRect.xy + inside * size) * v_color * _Color;
}
)";

constexpr std::string_view MAGENTA = R"(
void main() { o_color = vec4(1.0, 0.0, 1.0, 1.0); }
)";

std::vector<ShaderSource> BuiltIns() {
    const std::string vertex = VertexSource();
    ShaderSource sprite{"Stage/Sprite", vertex, Fragment(TINTED)};
    ShaderSource ui = sprite;
    ui.name = "Stage/UI";
    ShaderSource gray{"Game/UI/UIGrayColor", vertex, Fragment(GRAY), {"STAGE_UI_GRAY"}};
    gray.defaults.SetFloat("_Saturation", 1);
    // Copied after the default is set, so it carries both _Saturation and the keyword.
    ShaderSource grayEtc1 = gray;
    grayEtc1.name = "Game/UI/UIGrayColorEtc1";
    // Part of the source rather than a keyword, so it takes no mask bit and holds in each variant.
    grayEtc1.fragment = "#define WITH_ALPHA_TEXTURE\n" + grayEtc1.fragment;
    grayEtc1.defaults.SetTexture("_AlphaTex", Texture::White());
    ShaderSource guideMask{
        "Game/UI/GuideMask", vertex, Fragment(GUIDE_MASK), {"_SHAPETYPE_CIRCLE", "_SHAPETYPE_RECTANGLE"}};
    for (const char* size : {"_Radius", "_CircleFade", "_Width", "_Heigth", "_RectangleFade"}) {
        guideMask.defaults.SetFloat(size, 0);
    }
    ShaderSource scrolling{"Game/Sprites/Sprites-UV", vertex, Fragment(SCROLLING)};
    scrolling.readsSpriteRect = true;
    scrolling.defaults.SetFloat("_SpeedX", 0);
    scrolling.defaults.SetFloat("_SpeedY", 0);
    ShaderSource unlit{"Stage/Unlit", vertex, Fragment(TINTED)};
    unlit.blend = BlendMode::Opaque;
    unlit.depthTest = unlit.depthWrite = unlit.cullBack = true;
    unlit.queue = 2000;
    ShaderSource additive{"Stage/Particles/Additive", vertex, Fragment(TINTED)};
    additive.blend = BlendMode::Additive;
    return {sprite, ui, gray, grayEtc1, guideMask, scrolling, unlit, additive};
}

// These bits sit at 29 to 31, above the 16 that a shader's own keywords may use, so one mask
// carries both kinds.
constexpr std::pair<uint32_t, std::string_view> ENGINE_KEYWORDS[] = {{Shader::WHITE_COLOR, "STAGE_WHITE_COLOR"},
                                                                     {Shader::WHITE_VERTICES, "STAGE_WHITE_VERTICES"},
                                                                     {Shader::AFFINE_VIEW, "STAGE_AFFINE_VIEW"}};

struct ShaderState {
    StringMap<std::shared_ptr<Shader>> shaders = [] {
        StringMap<std::shared_ptr<Shader>> made;
        for (auto& source : BuiltIns()) {
            // The name is copied out first, because the source it belongs to is moved from in the
            // next statement.
            std::string name = source.name;
            made.emplace(std::move(name), std::make_shared<Shader>(std::move(source)));
        }
        return made;
    }();
};

ShaderState& State() {
    return Immortal<ShaderState>();
}

}  // namespace

Shader::Shader(ShaderSource source) : _source(std::move(source)) {
    // A plain text search of both stages, so a name that appears only in a GLSL comment counts
    // too. The built-ins all contain STAGE_AFFINE_VIEW through the interpolation block.
    const auto tests = [&](std::string_view name) {
        return _source.vertex.find(name) != std::string::npos || _source.fragment.find(name) != std::string::npos;
    };
    for (const auto& [bit, name] : ENGINE_KEYWORDS) {
        if (tests(name)) _engineVariants |= bit;
    }
    if (_source.keywords.size() > MAX_KEYWORDS) {
        throw Error(Format("the shader \"{0}\" has {1} keywords, more than {2}", _source.name, _source.keywords.size(),
                           MAX_KEYWORDS));
    }
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& shaders = State().shaders;
    if (auto found = shaders.find(name); found != shaders.end()) return found->second;
    LogMissingOnce(Format("no shader is named \"{0}\": drawn in magenta", name));
    return nullptr;
}

void Shader::Register(ShaderSource source) {
    std::string name = source.name;
    // Whoever already holds the replaced shader keeps it, along with its compiled programs.
    State().shaders.insert_or_assign(std::move(name), std::make_shared<Shader>(std::move(source)));
}

const std::shared_ptr<Shader>& Shader::Placeholder() {
    // Allocated and never freed, so it can still be used while other statics are destroyed at
    // exit.
    static const auto& placeholder = *new std::shared_ptr<Shader>(
        std::make_shared<Shader>(ShaderSource{"Stage/Placeholder", VertexSource(), Fragment(MAGENTA)}));
    return placeholder;
}

uint32_t Shader::KeywordBit(std::string_view keyword) const {
    // The bit follows the keyword's place in the list: for Game/UI/GuideMask, _SHAPETYPE_CIRCLE is
    // 1 and _SHAPETYPE_RECTANGLE is 2.
    for (size_t index = 0; index < _source.keywords.size(); ++index) {
        if (_source.keywords[index] == keyword) return 1u << index;
    }
    return 0;
}

ProgramId Shader::Program(uint32_t keywordMask) {
    // Program ids belong to the device that made them, so a new generation starts from an empty
    // list.
    if (_deviceGeneration != Graphics::deviceGeneration()) {
        _variants.clear();
        _deviceGeneration = Graphics::deviceGeneration();
    }
    // The whole mask is the key: a bit that the sources do not test would compile the same program
    // again under another entry. Callers can check engineVariants and KeywordBit first.
    for (const Variant& variant : _variants) {
        if (variant.mask == keywordMask) return variant.program;
    }
    // For Game/UI/UIGrayColor, a mask of AFFINE_VIEW | 1 puts #define STAGE_UI_GRAY and then
    // #define STAGE_AFFINE_VIEW before both stages.
    std::string defines;
    for (size_t index = 0; index < _source.keywords.size(); ++index) {
        if (keywordMask & (1u << index)) defines += "#define " + _source.keywords[index] + "\n";
    }
    for (const auto& [bit, name] : ENGINE_KEYWORDS) {
        if (keywordMask & bit) defines += "#define " + std::string(name) + "\n";
    }
    ProgramId program = 0;
    try {
        program = Graphics::device().CreateProgram(_source.name, defines + _source.vertex, defines + _source.fragment);
    } catch (const Error& failure) {
        LogMissingOnce(failure.what());
        // The test for the placeholder itself ends the recursion: if even that fails to compile,
        // the program is 0.
        program = this == Placeholder().get() ? 0 : Placeholder()->Program(0);
    }
    // A failure is stored as well, so a broken variant is not compiled again on each draw.
    _variants.push_back({keywordMask, program});
    return program;
}

}  // namespace stage
