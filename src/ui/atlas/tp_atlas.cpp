/*
 * Builds sprite atlases from JSON, finds their sprites by name, and refreshes the images on screen
 * when an atlas changes. The registered loader checks the file, cuts the sprites from the main
 * texture and builds the name index before it hands the atlas out. Name lookups go through that
 * index, which holds positions in the sprite list and is rebuilt when a lookup notices that the
 * two disagree. Replacing the main texture walks the scenes and sets the atlas again on each
 * active image concerned. TPAtlasMgr keeps loaded atlases by name and holds them for good.
 */
#include "ui/atlas/tp_atlas.h"

#include <algorithm>

#include "core/res/res_mgr.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"
#include "platform/util/json.h"
#include "ui/atlas/ui_atlas_mgr.h"

namespace stage {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The letter is taken as unsigned because tolower is undefined for negative values, which a
    // plain char gives for bytes above 127.
    std::ranges::transform(lower, lower.begin(), [](unsigned char letter) { return std::tolower(letter); });
    return lower;
}

}  // namespace

int TPSpriteData::CompressSize(int width, int height) {
    // Shifting binds tighter than `|`, so 100×50 packs as 100 + 50 * 4096 = 204900. Clamping first
    // keeps a width over 4095 from spilling into the height's bits.
    return std::clamp(width, 0, 0xFFF) | std::clamp(height, 0, 0xFFF) << 12;
}

void TPAtlas::SetMainTexture(std::shared_ptr<Texture> texture) {
    const bool hadOne = _mainTexture != nullptr;
    _mainTexture = std::move(texture);
    // The new texture is already in place here, so MarkAsChanged also finds images that show it.
    // The first texture, as set while loading, causes no walk through the scenes.
    if (hadOne) MarkAsChanged();
}

const TPSpriteData* TPAtlas::GetSpriteData(std::string_view name) {
    if (name.empty() || _sprites.empty()) return nullptr;
    // Comparing sizes notices sprites added or removed, but not ones renamed or reordered in
    // place; call MarkSpriteListAsChanged after such an edit.
    if (mSpriteIndices.size() != _sprites.size()) MarkSpriteListAsChanged();
    if (const int* index = FindValue(mSpriteIndices, name)) {
        // Equal sizes don't prove that the positions fit. Names a, a, b index as a = 1, b = 2;
        // after one a is removed both sizes are 2, yet b still points past the end until the
        // rebuild makes it 1.
        if (*index < 0 || static_cast<size_t>(*index) >= _sprites.size()) {
            MarkSpriteListAsChanged();
            index = FindValue(mSpriteIndices, name);
            if (!index) return nullptr;
        }
        return &_sprites[static_cast<size_t>(*index)];
    }
    // Reached when the index lacks the name, as after a rename in place. The rebuild touches only
    // the map, so the pointer to `data` stays valid.
    for (const TPSpriteData& data : _sprites) {
        if (data.name == name) {
            MarkSpriteListAsChanged();
            return &data;
        }
    }
    return nullptr;
}

void TPAtlas::MarkSpriteListAsChanged() {
    mSpriteIndices.clear();
    for (size_t index = 0; index < _sprites.size(); ++index) {
        mSpriteIndices[_sprites[index].name] = static_cast<int>(index);
    }
}

std::shared_ptr<Sprite> TPAtlas::GetSprite(std::string_view name) {
    const TPSpriteData* data = GetSpriteData(name);
    return data ? data->sprite : nullptr;
}

std::vector<std::string> TPAtlas::GetListOfSprites(std::string_view match) const {
    std::vector<std::string> names;
    if (match.empty()) {
        for (const TPSpriteData& data : _sprites) {
            if (!data.name.empty()) names.push_back(data.name);
        }
        return names;
    }
    const std::string lowerMatch = Lower(match);
    for (const TPSpriteData& data : _sprites) {
        // An equal name ends the search, so searching "icon" gives just "Icon" even when
        // "Icon_big" exists.
        if (Lower(data.name) == lowerMatch) return {data.name};
    }
    std::vector<std::string> words;
    for (size_t begin = 0; begin < lowerMatch.size();) {
        // With no further blank, `find` gives npos and the end becomes the text's length. "btn
        // red" yields "btn" from 0 to 3 and "red" from 4 to 7, then `begin` is 8 and the loop
        // stops; empty stretches between blanks are skipped.
        const size_t end = std::min(lowerMatch.find(' ', begin), lowerMatch.size());
        if (end > begin) words.push_back(lowerMatch.substr(begin, end - begin));
        begin = end + 1;
    }
    for (const TPSpriteData& data : _sprites) {
        const std::string lowerName = Lower(data.name);
        // The words may stand in any order: "btn red" finds "Red_Btn_01". A search of blanks alone
        // has no words, so every name passes.
        if (std::ranges::all_of(words,
                                [&](const std::string& word) { return lowerName.find(word) != std::string::npos; })) {
            names.push_back(data.name);
        }
    }
    return names;
}

void TPAtlas::MarkAsChanged() {
    // Collected in full before any image is touched, because setting an atlas may change the
    // scenes being walked.
    std::vector<IAtlasImage*> images;
    auto scenes = Scenes::loaded();
    scenes.push_back(Scenes::persistent());
    for (Scene* scene : scenes) {
        for (Node* root : scene->roots()) {
            for (IAtlasImage* image : root->GetComponentsInChildren<IAtlasImage>()) images.push_back(image);
        }
    }
    // Each image is reached again by handle: showing a sprite may run code that destroys another.
    std::vector<Ref<Component>> refs;
    for (IAtlasImage* image : images) refs.emplace_back(&image->atlasImageComponent());
    for (size_t index = 0; index < refs.size(); ++index) {
        Component* component = refs[index].Get();
        // Checked at each turn, since an earlier image's refresh may have destroyed or disabled
        // this one. `images[index]` may be used only after the handle proves it is still there.
        if (!component || !component->isActiveAndEnabled()) continue;
        IAtlasImage& image = *images[index];
        std::shared_ptr<TPAtlas> taken;
        if (CheckIfRelated(image.atlas().get(), this)) {
            taken = image.atlas();
        } else if (_mainTexture && image.mainTexture() == _mainTexture.get()) {
            // An image that shows this texture without using this atlas is moved onto this atlas.
            // `lock` gives null when no shared_ptr owns the atlas, and the image is then skipped.
            taken = weak_from_this().lock();
        }
        if (!taken) continue;
        // Copied before the atlas is taken off, so the name set at the end doesn't depend on what
        // SetAtlas does to it. `taken` keeps the atlas alive while the image lets go of it.
        const std::string spriteName = image.spriteName();
        image.SetAtlas(nullptr);
        image.SetAtlas(std::move(taken));
        image.SetSpriteName(spriteName);
    }
}

namespace {

// Reads one atlas file and throws an AssetError at the first thing wrong, naming the file and the
// place in it. Nothing half-built gets out, as the atlas is returned only at the end.
struct AtlasReader {
    const AssetSource& source;

    [[noreturn]] void Fail(std::string_view where, std::string_view what) const {
        throw AssetError(Format("{0}: {1}: {2}", source.place, where, what));
    }

    // Takes a name alone or a bundle and asset pair. Errors from reading or resolving either form
    // are thrown again with `where` added, and an asset of another kind is refused.
    std::shared_ptr<Texture> Picture(const Json& json, const std::string& where) const {
        AssetPtr asset;
        try {
            if (json.IsString()) {
                asset = source.resolve("", json.AsString());
            } else if (json.IsObject()) {
                asset = source.resolve(json.At("bundle").AsString(), json.At("asset").AsString());
            } else {
                json.ThrowExpected("a picture's name or {\"bundle\": ..., \"asset\": ...}");
            }
        } catch (const Error& error) {
            Fail(where, error.what());
        }
        auto texture = AssetCast<Texture>(asset);
        if (!texture) Fail(where, "the asset " + json.Dump() + " is no picture");
        return texture;
    }

    template <int N>
    glm::vec<N, float> Numbers(const Json& sprite, std::string_view member, glm::vec<N, float> fallback,
                               const std::string& where) const {
        const Json* json = sprite.Find(member);
        if (!json) return fallback;
        try {
            // `fallback` is this method's own copy and serves as the buffer. If reading fails
            // partway, Fail throws and the partly written numbers are never returned.
            LoadNumbers(*json, &fallback[0], N);
        } catch (const Error& error) {
            Fail(where + "/" + std::string(member), error.what());
        }
        return fallback;
    }

    std::string Text(const Json& json, std::string_view member, std::string fallback) const {
        const Json* value = json.Find(member);
        if (!value) return fallback;
        // A member that is there must be a text: null is refused here, unlike for "alphaTexture".
        if (!value->IsString()) Fail("/" + std::string(member), "expected a text");
        return value->AsString();
    }

    std::shared_ptr<TPAtlas> Read() const {
        Json json;
        try {
            json = Json::Parse(source.bytes);
        } catch (const JsonError& error) {
            throw AssetError(Format("{0}: {1}", source.place, error.what()));
        }
        if (!json.IsObject()) Fail("/", "expected an object with a texture and sprites");
        static constexpr std::string_view MEMBERS[] = {"texture",      "alphaTexture", "atlasName",
                                                       "orgAtlasName", "atlasPath",    "sprites"};
        for (const auto& [member, value] : json.AsObject()) {
            // A misspelt optional member would otherwise pass unnoticed and quietly take its
            // default.
            if (std::ranges::find(MEMBERS, member) == std::end(MEMBERS)) {
                Fail("/" + member,
                     "unknown member; expected texture, alphaTexture, atlasName, orgAtlasName, atlasPath or sprites");
            }
        }
        auto atlas = std::make_shared<TPAtlas>();
        const Json* texture = json.Find("texture");
        if (!texture) Fail("/texture", "an atlas needs its texture");
        // Set before the sprites are read, because their default rectangle, their bounds check and
        // the sprites themselves need this texture.
        atlas->SetMainTexture(Picture(*texture, "/texture"));
        if (const Json* alpha = json.Find("alphaTexture"); alpha && !alpha->IsNull()) {
            atlas->SetAlphaTexture(Picture(*alpha, "/alphaTexture"));
        }
        atlas->SetAtlasName(Text(json, "atlasName", source.name));
        // Falls back to the name set just above, so the order of these two calls matters.
        atlas->SetOrgAtlasName(Text(json, "orgAtlasName", atlas->atlasName()));
        atlas->SetAtlasPath(Text(json, "atlasPath", ""));
        const Json* sprites = json.Find("sprites");
        // The array must be there but may be empty.
        if (!sprites || !sprites->IsArray()) Fail("/sprites", "expected an array of sprites");
        const Vec2 textureSize(atlas->MainTexture()->size());
        for (size_t index = 0; index < sprites->AsArray().size(); ++index) {
            const Json& sprite = sprites->AsArray()[index];
            const std::string where = Format("/sprites/{0}", index);
            if (!sprite.IsObject()) Fail(where, "expected a sprite object");
            const Json* name = sprite.Find("name");
            if (!name || !name->IsString()) Fail(where + "/name", "a sprite needs a name");
            const Vec4 rect = Numbers<4>(sprite, "rect", Vec4(0, 0, textureSize), where);
            // x, y, z, w hold left, bottom, width and height. In a 256×128 texture [200, 0, 64,
            // 32] fails, as 200 + 64 = 264 is over 256; a rectangle that just touches the edge
            // passes.
            if (rect.z < 0 || rect.w < 0 || rect.x < 0 || rect.y < 0 || rect.x + rect.z > textureSize.x ||
                rect.y + rect.w > textureSize.y) {
                Fail(where + "/rect",
                     Format("the rectangle lies outside the {0}×{1} texture", textureSize.x, textureSize.y));
            }
            const Vec2 pivot = Numbers<2>(sprite, "pivot", Vec2(0.5f), where);
            const Vec4 border = Numbers<4>(sprite, "border", Vec4(0), where);
            const Vec2 sourceSize = Numbers<2>(sprite, "sourceSize", Vec2(rect.z, rect.w), where);
            TPSpriteData data;
            data.name = name->AsString();
            data.sprite = std::make_shared<Sprite>(atlas->MainTexture(), Rect{rect.x, rect.y, rect.z, rect.w}, pivot,
                                                   100.0f, border);
            data.sprite->SetName(data.name);
            // Fractions are cut off before packing. A 64×32 rectangle with no "sourceSize" counts
            // as untrimmed and packs as 64 + 32 * 4096 = 131136.
            data.sourceSize =
                TPSpriteData::CompressSize(static_cast<int>(sourceSize.x), static_cast<int>(sourceSize.y));
            atlas->spriteList().push_back(std::move(data));
        }
        // Done once after the loop, when the positions are final.
        atlas->MarkSpriteListAsChanged();
        return atlas;
    }
};

const AssetKindRegistration atlases("atlas",
                                    [](const AssetSource& source) -> AssetPtr { return AtlasReader{source}.Read(); });

}  // namespace

void FieldCodec<std::shared_ptr<TPAtlas>>::Load(const Json& json, std::shared_ptr<TPAtlas>& value,
                                                FieldLoader& loader) {
    // Null is a valid way to name no atlas and clears the field; a reference to another kind of
    // asset is an error.
    if (json.IsNull()) {
        value = nullptr;
        return;
    }
    const AssetPtr asset = LoadAssetReference(json, loader);
    value = AssetCast<TPAtlas>(asset);
    if (!value) loader.Fail("the asset " + json.Dump() + " is no atlas");
}

std::shared_ptr<TPAtlas> TPAtlasMgr::LoadAtlas(std::string_view atlasPath, std::string_view atlasName) {
    auto& cache = Immortal<StringMap<std::shared_ptr<TPAtlas>>>();
    if (cache.empty()) cache.reserve(16);
    // A hit hands out the same shared atlas to each caller, so a change made through one is seen
    // by all.
    if (const auto* found = FindValue(cache, atlasName)) return *found;
    std::shared_ptr<TPAtlas> atlas;
    ResMgr::LoadAsset(atlasPath, atlasName)->GetAsset(atlas);
    // A failed load isn't kept, so the next call for that name tries again.
    if (atlas) cache.emplace(std::string(atlasName), atlas);
    return atlas;
}

}  // namespace stage
