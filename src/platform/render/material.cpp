/*
 * Pairs a shader with keywords and an optional queue, and loads such materials from JSON. The
 * keyword mask is worked out on demand and cached; whatever changes the shader or the keywords
 * must drop it, or drawing would go on with old bits. The loader checks the JSON as it goes and
 * fills the material through the same public setters that other code uses, turning each fault into
 * an AssetError that names the asset and the JSON path.
 */
#include "platform/render/material.h"

#include <algorithm>

#include "platform/util/format.h"
#include "platform/util/json.h"

namespace stage {

Material::Material(std::string_view shaderName) : _shader(Shader::Find(shaderName)), _shaderName(shaderName) {}

// The parameter is already moved from when the name is set, so the name is read from _shader,
// which is declared, and so initialised, first.
Material::Material(std::shared_ptr<Shader> shader)
    : _shader(std::move(shader)), _shaderName(_shader ? _shader->name() : "") {}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    _shader = std::move(shader);
    _shaderName = _shader ? _shader->name() : "";
    // The bits are the shader's own, so another shader needs a new mask. The keywords themselves
    // stay and are matched against the new shader.
    _keywordMask.reset();
}

void Material::EnableKeyword(std::string_view keyword) {
    // Keeps each keyword once in the list and spares the cached mask when nothing changes.
    if (IsKeywordEnabled(keyword)) return;
    _keywords.emplace_back(keyword);
    _keywordMask.reset();
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase(_keywords, keyword);
    _keywordMask.reset();
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::ranges::find(_keywords, keyword) != _keywords.end();
}

// Fills the cache even though const. Without a shader the mask is 0, and that is cached too until
// SetShader drops it.
uint32_t Material::keywordMask() const {
    if (!_keywordMask) {
        uint32_t mask = 0;
        if (_shader) {
            for (const std::string& keyword : _keywords) mask |= _shader->KeywordBit(keyword);
        }
        _keywordMask = mask;
    }
    return *_keywordMask;
}

// An explicit queue wins, then the shader's; 3000 serves a material without a shader, which puts
// it past the opaque range.
int Material::renderQueue() const {
    if (_renderQueue) return *_renderQueue;
    return _shader ? _shader->source().queue : 3000;
}

Color Material::color() const {
    return HasProperty(Shader::ID_COLOR) ? GetColor(Shader::ID_COLOR) : COLOR_WHITE;
}

namespace {

AssetPtr LoadMaterial(const AssetSource& source) {
    // Returns the error instead of throwing it, so that each caller's throw shows where the path
    // ends.
    const auto fail = [&](std::string_view where, std::string_view what) -> AssetError {
        return AssetError(Format("{0}: {1}: {2}", source.place, where, what));
    };
    Json json;
    try {
        json = Json::Parse(source.bytes);
    } catch (const JsonError& error) {
        throw AssetError(Format("{0}: {1}", source.place, error.what()));
    }
    if (!json.IsObject()) throw fail("/", "expected an object with a shader");
    // A misspelt member such as "keyword" fails with "/keyword" instead of being silently ignored.
    for (const auto& [member, value] : json.AsObject()) {
        if (member != "shader" && member != "properties" && member != "keywords" && member != "renderQueue") {
            throw fail("/" + member, "unknown member; expected shader, properties, keywords or renderQueue");
        }
    }
    const Json* shader = json.Find("shader");
    if (!shader || !shader->IsString()) throw fail("/shader", "expected the name of a shader");
    auto material = std::make_shared<Material>(shader->AsString());
    if (const Json* properties = json.Find("properties")) {
        if (!properties->IsObject()) throw fail("/properties", "expected an object of named values");
        for (const auto& [name, value] : properties->AsObject()) {
            const std::string where = "/properties/" + name;
            if (value.IsNumber()) {
                material->SetFloat(name, value.AsFloat());
            } else if (value.IsArray() && value.AsArray().size() >= 2 && value.AsArray().size() <= 4) {
                // Components that the array leaves out stay 0: [0.5, 2] becomes (0.5, 2, 0, 0).
                Vec4 vector(0);
                for (size_t index = 0; index < value.AsArray().size(); ++index) {
                    if (!value.AsArray()[index].IsNumber()) throw fail(where, "expected numbers");
                    vector[static_cast<int>(index)] = value.AsArray()[index].AsFloat();
                }
                material->SetVector(name, vector);
            } else if (value.IsString() && value.AsString().starts_with('#')) {
                // Text beginning with '#' is taken as a colour before asset names are considered,
                // so a picture whose name begins so needs the object form with bundle and asset.
                const auto color = Color::FromHex(value.AsString());
                if (!color) throw fail(where, "expected a colour as #RRGGBB or #RRGGBBAA");
                material->ShaderProperties::SetColor(name, *color);
            } else if (value.IsString() || value.IsObject()) {
                AssetPtr picture;
                // Whatever goes wrong in finding the asset is thrown again with the property's
                // path, so the message points into this file.
                try {
                    picture = value.IsString()
                                  ? source.resolve("", value.AsString())
                                  : source.resolve(value.At("bundle").AsString(), value.At("asset").AsString());
                } catch (const std::exception& error) {
                    throw fail(where, error.what());
                }
                auto texture = AssetCast<Texture>(picture);
                if (!texture) throw fail(where, "the asset " + value.Dump() + " is no picture");
                material->SetTexture(name, std::move(texture));
            } else {
                throw fail(where, "expected a number, 2 to 4 numbers, a colour or a picture");
            }
        }
    }
    if (const Json* keywords = json.Find("keywords")) {
        if (!keywords->IsArray()) throw fail("/keywords", "expected an array of names");
        for (const Json& keyword : keywords->AsArray()) {
            if (!keyword.IsString()) throw fail("/keywords", "expected an array of names");
            material->EnableKeyword(keyword.AsString());
        }
    }
    if (const Json* queue = json.Find("renderQueue")) {
        if (!queue->IsInteger()) throw fail("/renderQueue", "expected a whole number");
        // Set only when the member is there; otherwise renderQueue() goes on following the shader.
        material->SetRenderQueue(queue->AsInt());
    }
    return material;
}

// Constructing this at start-up registers the loader; no other code here calls LoadMaterial.
const AssetKindRegistration material("material", LoadMaterial);

}  // namespace

}  // namespace stage
