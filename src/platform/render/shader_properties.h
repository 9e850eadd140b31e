#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace stage {

class Texture;

/// The same id for the same property name, for the whole run; never 0.
int PropertyToID(std::string_view name);
/// "" for an id that no name has. The reference stays good for the whole run.
const std::string& PropertyName(int id);

/// Named values that a shader reads: floats, vectors (colours are vectors) and textures, each under a property id
/// (PropertyToID). What a material and a property block share.
class ShaderProperties {
public:
    enum class Kind { Float, Vector, Texture };
    struct Property {
        int id = 0;
        Kind kind = Kind::Float;
        Vec4 value{0};
        std::shared_ptr<Texture> texture;
        bool operator==(const Property&) const = default;
    };

    void SetFloat(int id, float value) { _Set(id, Kind::Float, Vec4(value, 0, 0, 0), nullptr); }
    void SetVector(int id, const Vec4& value) { _Set(id, Kind::Vector, value, nullptr); }
    void SetColor(int id, const Color& color) { SetVector(id, {color.r, color.g, color.b, color.a}); }
    void SetTexture(int id, std::shared_ptr<Texture> texture) { _Set(id, Kind::Texture, Vec4(0), std::move(texture)); }
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
    void SetVector(std::string_view name, const Vec4& value) { SetVector(PropertyToID(name), value); }
    void SetColor(std::string_view name, const Color& color) { SetColor(PropertyToID(name), color); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        SetTexture(PropertyToID(name), std::move(texture));
    }

    /// Null when there is none of that id.
    const Property* Find(int id) const;
    bool HasProperty(int id) const { return Find(id) != nullptr; }
    /// 0, zero, clear or null when there is none.
    float GetFloat(int id) const;
    Vec4 GetVector(int id) const;
    Color GetColor(int id) const;
    std::shared_ptr<Texture> GetTexture(int id) const;

    const std::vector<Property>& properties() const { return _properties; }
    bool isEmpty() const { return _properties.empty(); }
    void Clear() { _properties.clear(); }
    bool operator==(const ShaderProperties&) const = default;

private:
    void _Set(int id, Kind kind, const Vec4& value, std::shared_ptr<Texture> texture);

    std::vector<Property> _properties;  // few: searched in order
};

/// Values that one renderer lays over its material's, without changing the material that others share.
class PropertyBlock : public ShaderProperties {};

}  // namespace stage
