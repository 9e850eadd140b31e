#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/scene/component.h"
#include "platform/util/string_map.h"
#include "ui/atlas/tp_atlas.h"

namespace stage {

/// What the atlas services need of an image that shows a sprite of an atlas by name (the UI image widget). The
/// widget implements it beside its graphic base.
class IAtlasImage {
public:
    /// The widget itself: its instance id keys the references, its node names it in messages.
    virtual Component& atlasImageComponent() = 0;
    /// The base name of its atlas, before any language variant.
    virtual const std::string& atlasName() const = 0;
    virtual const std::shared_ptr<TPAtlas>& atlas() const = 0;
    virtual void SetAtlas(std::shared_ptr<TPAtlas> atlas) = 0;
    virtual const std::string& spriteName() const = 0;
    virtual void SetSpriteName(std::string_view name) = 0;
    /// Whether it has initialised its atlas: only then does it hold a counted reference.
    virtual bool isInit() const = 0;
    virtual void SetNativeSize() = 0;
    /// The texture that it draws.
    virtual Texture* mainTexture() const = 0;

protected:
    ~IAtlasImage() = default;
};

/// The UI's atlases, keyed by base name, with the images that hold each: an atlas's bundle is released when its last
/// recorded image lets go. One instance, held by the window manager. Errors are logged under this class's name and
/// leave the image as it was. Main thread only.
class UIAtlasMgr {
public:
    /// The image takes the variant of its atlas for the current language, its sprite again and, with
    /// `isSetNativeSize`, its native size. Nothing for an image without an atlas name.
    void SwitchAtlas(IAtlasImage& image, bool isSetNativeSize);
    /// The atlas that the image should switch to, or null when it shows the right variant already or none can be
    /// loaded. The image's reference to another variant is dropped first; with `varIsRecord` it holds the new one.
    /// `varRAtlasName`, when given, receives the variant's name.
    std::shared_ptr<TPAtlas> IsMultiAtlasSwitchAble(int varInstanceID, const std::shared_ptr<TPAtlas>& varTgtAtlas,
                                                    std::string_view varOrgAssetPath, std::string_view varOrgAtlasName,
                                                    std::string* varRAtlasName, bool varIsRecord);
    /// Drops the image's reference; the last one releases the atlas's bundle.
    void UnloadAtlas(std::string_view varOrgAtlasName, int varInstanceID);
    void UnloadAtlas(IAtlasImage& varImage);
    /// Shows the sprite of a Resource table row on the image, loading its atlas when it is another.
    bool SetSpriteByResourceCfg(IAtlasImage& image, int resId);

    /// The loaded atlas of a base name, or null.
    std::shared_ptr<TPAtlas> FindAtlas(std::string_view orgAtlasName) const;
    /// How many recorded images hold the atlas of a base name.
    size_t RefCount(std::string_view orgAtlasName) const;

private:
    std::shared_ptr<TPAtlas> _LoadAtlas(std::string_view varOrgAssetPath, std::string_view varOrgResName,
                                        std::string_view varRAtlasName, int varInstanceID, bool varIsRecord);
    std::shared_ptr<TPAtlas> _LoadAtlas(int varInstanceID, std::string_view varOrgAssetPath,
                                        std::string_view varOrgResName, bool varIsRecord);
    void _RecordRefAtlas(const std::string& varOrgAtlasName, int varInstanceID);

    struct LoadedAtlas {
        std::shared_ptr<TPAtlas> atlas;
        /// The folder that it was loaded from, whose bundle reference its last image releases.
        std::string path;
    };
    StringMap<LoadedAtlas> _uiAtlas;
    StringMap<std::unordered_set<int>> _RefTree;
};

}  // namespace stage
