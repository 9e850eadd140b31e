/*
 * Turns JSON values into field values, and bad input into errors that name the place. The codec
 * templates call these functions. Numbers, colours and enum names are read straight from the
 * value, while node and asset references are looked up through the FieldLoader.
 */
#include "platform/scene/field.h"

#include "platform/scene/node.h"
#include "platform/util/format.h"

namespace stage {

void FieldLoader::Fail(std::string_view message) const {
    throw AssetError(Where() + ": " + std::string(message));
}

// `numbers` must have room for `count` floats in a row; a wrong length is reported before anything
// is written.
void LoadNumbers(const Json& json, float* numbers, int count) {
    if (!json.IsArray() || json.AsArray().size() != static_cast<size_t>(count)) {
        json.ThrowExpected(Format("an array of {0} numbers", count));
    }
    for (int index = 0; index < count; ++index) numbers[index] = json.AsArray()[index].AsFloat();
}

void FieldCodec<Color>::Load(const Json& json, Color& value, FieldLoader&) {
    if (json.IsString()) {
        const auto color = Color::FromHex(json.AsString());
        if (!color) json.ThrowExpected("a colour as #RRGGBB or #RRGGBBAA");
        value = *color;
        return;
    }
    // LoadNumbers writes on from &value.r, so r, g, b and a must stay adjacent floats. [1, 0.5, 0]
    // fills the first three, and alpha becomes 1.
    if (json.IsArray() && json.AsArray().size() == 3) {
        LoadNumbers(json, &value.r, 3);
        value.a = 1;
        return;
    }
    if (!json.IsArray() || json.AsArray().size() != 4) json.ThrowExpected("a colour: \"#RRGGBBAA\" or [r, g, b, a]");
    LoadNumbers(json, &value.r, 4);
}

// An integer is returned as it stands. A string that matches no name falls through to the error,
// which lists the names.
int64_t LoadEnum(const Json& json, const EnumNames& names) {
    if (json.IsInteger()) return json.AsInt64();
    if (json.IsString()) {
        if (const auto value = names.ValueOf(json.AsString())) return *value;
    }
    std::string valid;
    for (const auto& entry : names.entries()) valid += (valid.empty() ? "" : ", ") + std::string(entry.name);
    json.ThrowExpected(Format("a {0} ({1}) or a number", names.typeName(), valid));
}

// Call it only once the nodes exist, as the deferred action of a Ref does. Fail does not return,
// so the result is never null.
Node* FindReferencedNode(FieldLoader& loader, std::string_view path) {
    Node* node = loader.FindNode(path);
    if (!node) loader.Fail(Format("no node \"{0}\" in the file", path));
    return node;
}

AssetPtr LoadAssetReference(const Json& json, FieldLoader& loader) {
    std::string bundle, name;
    if (json.IsString()) {
        name = json.AsString();
    } else if (json.IsObject()) {
        for (const auto& [key, value] : json.AsObject()) {
            if (key == "bundle") {
                bundle = value.AsString();
            } else if (key == "asset") {
                name = value.AsString();
            } else {
                // A misspelt key stops the load instead of being silently dropped.
                loader.Fail(Format("an asset reference has \"bundle\" and \"asset\", not \"{0}\"", key));
            }
        }
    } else {
        json.ThrowExpected("an asset name or {\"bundle\": ..., \"asset\": ...}");
    }
    if (name.empty()) loader.Fail("the asset reference names no asset");
    try {
        AssetPtr asset = loader.LoadAsset(bundle, name);
        if (!asset) loader.Fail(Format("no asset \"{0}\" in bundle \"{1}\"", name, bundle));
        return asset;
    } catch (const AssetError& failure) {
        // The bundle names the missing asset; this file names the place that asked for it.
        loader.Fail(failure.what());
    }
}

}  // namespace stage
