/*
 * Keeps the UI's atlases loaded while images hold them. An image arrives through SwitchAtlas,
 * which follows the current language, or SetSpriteByResourceCfg, which follows a table row. Both
 * reach _LoadAtlas, which takes the atlas from _uiAtlas or loads it, and may note the image's
 * instance id in _RefTree. UnloadAtlas undoes both maps and gives the bundle reference back to
 * ResMgr once no id is left.
 */
#include "ui/atlas/ui_atlas_mgr.h"

#include "base/util/log.h"
#include "config/shell_cfgs.h"
#include "core/res/res_mgr.h"
#include "core/util/env.h"
#include "services/multi_lang_mgr.h"
#include "ui/window/ui_helper.h"

namespace stage {

namespace {

std::string UIAtlasPath() {
    const Env* env = Env::Instance();
    return env ? env->UIAtlasPath : Env().UIAtlasPath;
}

}  // namespace

void UIAtlasMgr::SwitchAtlas(IAtlasImage& image, bool isSetNativeSize) {
    if (image.atlasName().empty()) return;
    const std::string atlasName = image.atlasName();
    auto atlas = IsMultiAtlasSwitchAble(image.atlasImageComponent().instanceId(), image.atlas(), UIAtlasPath(),
                                        atlasName, nullptr, image.isInit());
    if (!atlas) return;
    // Copied before SetAtlas and set again after it, so the choice of sprite outlives whatever
    // SetAtlas does to the name.
    const std::string spriteName = image.spriteName();
    image.SetAtlas(std::move(atlas));
    image.SetSpriteName(spriteName);
    if (isSetNativeSize) image.SetNativeSize();
}

std::shared_ptr<TPAtlas> UIAtlasMgr::IsMultiAtlasSwitchAble(int varInstanceID,
                                                            const std::shared_ptr<TPAtlas>& varTgtAtlas,
                                                            std::string_view varOrgAssetPath,
                                                            std::string_view varOrgAtlasName,
                                                            std::string* varRAtlasName, bool varIsRecord) {
    std::string bundle, variant;
    MultiLangMgr::GetRunTimeAsset(varOrgAssetPath, varOrgAtlasName, bundle, variant);
    if (varRAtlasName) *varRAtlasName = variant;
    if (varTgtAtlas) {
        // Compares variant names, not base names: an image on "icons_en" stays as it is while the
        // variant is "icons_en", and goes on to a load once it is "icons_fr".
        if (varTgtAtlas->atlasName() == variant) return nullptr;
        UnloadAtlas(varOrgAtlasName, varInstanceID);
    }
    auto atlas = _LoadAtlas(varOrgAssetPath, varOrgAtlasName, variant, varInstanceID, varIsRecord);
    if (!atlas) {
        Log::Err<UIAtlasMgr>("SwitchAtlas can't find {0}  {1}", varOrgAtlasName, variant);
        return nullptr;
    }
    return atlas;
}

std::shared_ptr<TPAtlas> UIAtlasMgr::_LoadAtlas(std::string_view varOrgAssetPath, std::string_view varOrgResName,
                                                std::string_view varRAtlasName, int varInstanceID, bool varIsRecord) {
    std::shared_ptr<TPAtlas> atlas;
    // A hit makes no second ResMgr load, so one bundle reference serves the images that share the
    // atlas, matching the single release in UnloadAtlas.
    if (const LoadedAtlas* loaded = FindValue(_uiAtlas, varOrgResName)) {
        atlas = loaded->atlas;
    } else {
        ResMgr::LoadAsset(varOrgAssetPath, varOrgResName)->GetAsset(atlas);
        if (!atlas) {
            Log::Err<UIAtlasMgr>("load atlas {0} fail", varRAtlasName);
            return nullptr;
        }
        _uiAtlas.emplace(std::string(varOrgResName), LoadedAtlas{atlas, std::string(varOrgAssetPath)});
    }
    // An unrecorded load still stays in _uiAtlas; UnloadAtlas returns early for a name without ids
    // in _RefTree.
    if (varIsRecord) _RecordRefAtlas(std::string(varOrgResName), varInstanceID);
    return atlas;
}

std::shared_ptr<TPAtlas> UIAtlasMgr::_LoadAtlas(int varInstanceID, std::string_view varOrgAssetPath,
                                                std::string_view varOrgResName, bool varIsRecord) {
    return _LoadAtlas(varOrgAssetPath, varOrgResName, MultiLangMgr::GetRuntimeResName(varOrgAssetPath, varOrgResName),
                      varInstanceID, varIsRecord);
}

void UIAtlasMgr::_RecordRefAtlas(const std::string& varOrgAtlasName, int varInstanceID) {
    if (_RefTree.empty()) _RefTree.reserve(10);
    // The ids form a set, so an image recorded twice counts once and a single UnloadAtlas undoes
    // it.
    _RefTree[varOrgAtlasName].insert(varInstanceID);
}

// With images 7 and 9 on one atlas, the call for 7 leaves {9} and returns; the call for 9 empties
// the set, drops both map entries and releases the bundle. An id that was not recorded changes
// nothing.
void UIAtlasMgr::UnloadAtlas(std::string_view varOrgAtlasName, int varInstanceID) {
    if (_RefTree.empty()) return;
    const auto holders = _RefTree.find(varOrgAtlasName);
    if (holders == _RefTree.end()) return;
    holders->second.erase(varInstanceID);
    if (!holders->second.empty()) return;
    _RefTree.erase(holders);
    // The folder it came from: a Resource row may name another than the UI atlas folder.
    std::string path = UIAtlasPath();
    if (const auto loaded = _uiAtlas.find(varOrgAtlasName); loaded != _uiAtlas.end()) {
        // Copied out first, because the erase destroys the entry that owns the string.
        path = loaded->second.path;
        _uiAtlas.erase(loaded);
    }
    ResMgr::ReleaseBundleRef(path, varOrgAtlasName);
}

void UIAtlasMgr::UnloadAtlas(IAtlasImage& varImage) {
    if (!varImage.atlas() || varImage.atlasName().empty()) return;
    UnloadAtlas(varImage.atlasName(), varImage.atlasImageComponent().instanceId());
}

bool UIAtlasMgr::SetSpriteByResourceCfg(IAtlasImage& image, int resId) {
    const ResourceCfg* row = ResourceCfgMgr::GetById(resId);
    if (!row) {
        Log::Err<UIAtlasMgr>("ResourceCfg doesn't conatins {0} ,UIImage Path:[{1}].", resId,
                             UIHelper::FullPath(image.atlasImageComponent()));
        return false;
    }
    const std::string assetPath(row->assetPath), assetName(row->assetName), spriteName(row->spriteName);
    // The row's atlas is already on the image, so neither the load nor the reference count is
    // touched.
    if (image.atlas() && image.atlas()->orgAtlasName() == assetName) {
        image.SetSpriteName(spriteName);
        return true;
    }
    auto atlas = _LoadAtlas(image.atlasImageComponent().instanceId(), assetPath, assetName, image.isInit());
    if (!atlas) {
        Log::Err<UIAtlasMgr>("ResourceCfg Error, Asset not exist {0} . Resource row {1}{2}", assetName, resId,
                             UIHelper::DescribeWidget(image.atlasImageComponent().node()));
        return false;
    }
    // Runs after the load, so a failed load keeps the old atlas and its reference, and before
    // SetAtlas, because it reads the old atlas's name from the image.
    UnloadAtlas(image);
    image.SetAtlas(std::move(atlas));
    image.SetSpriteName(spriteName);
    return true;
}

std::shared_ptr<TPAtlas> UIAtlasMgr::FindAtlas(std::string_view orgAtlasName) const {
    const LoadedAtlas* loaded = FindValue(_uiAtlas, orgAtlasName);
    return loaded ? loaded->atlas : nullptr;
}

size_t UIAtlasMgr::RefCount(std::string_view orgAtlasName) const {
    const auto* holders = FindValue(_RefTree, orgAtlasName);
    return holders ? holders->size() : 0;
}

}  // namespace stage
