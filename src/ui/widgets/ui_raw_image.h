#pragma once

#include <memory>
#include <string>

#include "base/tween/tween_targets.h"
#include "platform/canvas/image.h"

namespace stage {

class Material;

/// The client's raw image: a whole texture by resource id. Loaded textures are shared between raw images by
/// reference count and their bundle is released when the last one lets go.
class UIRawImage : public RawImage, public ITweenRawImage {
public:
    static constexpr int FLAG_GRAY = 6;
    static constexpr int SFLAG_FULL_SCREEN = 1, FLAG_NATIVE_SIZE = 4, SFLAG_RAYCAST = 5, SFLAG_DYNAMIC = 6;

    /// Asynchronous; the latest request is the one shown, and what an earlier one loaded is released.
    void SetImage(int resId);
    void SetImageNow(int resId);
    void ClearImage();
    void SetNativeSize() override;
    void MakeFullScreen();
    void TryMakeFullScreen();
    void SetGray(bool isGray) { SetGray(isGray, "", 0); }
    void SetGray(bool isGray, const std::string& hex) { SetGray(isGray, hex, 0); }
    void SetGray(bool isGray, const std::string& hex, float saturation);
    void SetColor(const std::string& hex);
    using Graphic::SetColor;
    int curResId() const { return _resId; }
    int picResId() const { return _picResId; }
    int loadingResId() const { return _loadingResId; }
    bool isSetNativeSize() const { return IsSerializeFlag(FLAG_NATIVE_SIZE); }
    bool isSetRaycast() const { return IsSerializeFlag(SFLAG_RAYCAST); }
    bool isDynamicSet() const { return IsSerializeFlag(SFLAG_DYNAMIC); }
    /// How many raw images show the texture of the id.
    static int UserCount(int resId);
    Color tweenColor() const override { return color(); }
    void SetTweenColor(const Color& color) override { Graphic::SetColor(color); }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void _Show(int resId, std::shared_ptr<Texture> texture);
    void _AddTexRefCount(int resId);
    void _RemoveTexRefCount();

    int _loadingResId = 0;
    int _picResId = 0;
    int _resId = 0;
    std::shared_ptr<Material> _grayMat;
    bool _isEnableKey = false;
    /// Counted in the template-texture count.
    Texture* _countedTemplateTexture = nullptr;

public:
    static constexpr auto FIELDS =
        std::tuple_cat(RawImage::FIELDS, std::tuple{Field("picResId", &UIRawImage::_picResId)});
};

}  // namespace stage
