#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/shader.h"
#include "platform/render/shader_properties.h"
#include "platform/render/texture.h"

namespace stage {

/// A shader by name with its property values and keywords. Asset kind "material": a JSON file
///     {"shader": "Stage/Sprite", "properties": {"_Color": "#FF0000FF", "_Saturation": 0.5, "_MainTex": "hero"},
///      "keywords": ["STAGE_UI_GRAY"]}
/// where a property is a number, an array of 2 to 4 numbers, a colour text, or a picture of the bundle. Main thread
/// only.
class Material : public Asset, public ShaderProperties {
public:
    /// A material of the named shader; an unknown shader is logged once and draws the placeholder, but the material
    /// keeps the name.
    explicit Material(std::string_view shaderName);
    explicit Material(std::shared_ptr<Shader> shader);
    /// A copy of another's shader, values and keywords.
    Material(const Material& other) = default;

    /// Null when the shader of that name is unknown.
    const std::shared_ptr<Shader>& shader() const { return _shader; }
    const std::string& shaderName() const { return _shaderName; }
    void SetShader(std::shared_ptr<Shader> shader);

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& keywords() const { return _keywords; }
    /// The enabled keywords that the shader knows, as its bits.
    uint32_t keywordMask() const;

    /// The shader's queue unless set: below 2500 draws opaque, first.
    int renderQueue() const;
    void SetRenderQueue(int queue) { _renderQueue = queue; }

    /// "_Color" and "_MainTex".
    Color color() const;
    void SetColor(const Color& color) { ShaderProperties::SetColor(Shader::ID_COLOR, color); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(Shader::ID_MAIN_TEX); }
    using ShaderProperties::SetColor;

private:
    std::shared_ptr<Shader> _shader;
    std::string _shaderName;
    std::vector<std::string> _keywords;
    std::optional<int> _renderQueue;
    mutable std::optional<uint32_t> _keywordMask;
};

}  // namespace stage
