#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/lua/lua.h"
#include "platform/math/curve.h"
#include "platform/particles/particle_fields.h"
#include "platform/scene/rect_transform.h"
#include "ui/widgets/business_ui.h"
#include "ui/widgets/tp_frame_anim.h"

namespace stage {

class UIHorizontalLayoutGroup;
class UIImage;

/// Shows an integer with one image per digit, sprites "<prefix><digit>" of the template image's atlas, laid out by
/// the node's row layout. A number below 10 (a negative one too) is one image; images are made by cloning the
/// template image and are never destroyed: a shorter number disables the extra ones.
class UISpriteNumbers : public BusinessUI {
public:
    Ref<UIImage> tmpImg;
    std::string prefix;

    void SetNumber(int num);
    int currentVal() const { return _currentVal; }
    const std::vector<Ref<UIImage>>& images() const { return _imgs; }
    void Awake() override;

private:
    void _Init();
    void _Show(size_t at, int digit);

    bool _isInit = false;
    int _currentVal = -1;
    Ref<UIHorizontalLayoutGroup> _layoutGroup;
    std::vector<Ref<UIImage>> _imgs;

public:
    static constexpr auto FIELDS =
        std::tuple{Field("tmpImg", &UISpriteNumbers::tmpImg), Field("prefix", &UISpriteNumbers::prefix)};
};

/// A frame animation over the sprites of the node's UIImage.
class UIImageAnim : public TPFrameAnim {
public:
    void SetSpriteName(std::string_view name) override;
    void Awake() override;

private:
    Ref<UIImage> _image;
};

/// Keeps a direct child (`followObject`) on the moving edge of the node's filled image.
class FillAmountFitter : public BusinessUI {
public:
    Ref<RectTransform> followObject;
    float offset = 0;

    void UpdateTargetPos();
    void Awake() override;

private:
    Ref<UIImage> _targetImage;

public:
    static constexpr auto FIELDS =
        std::tuple{Field("followObject", &FillAmountFitter::followObject), Field("offset", &FillAmountFitter::offset)};
};

/// Lets the fill of the node's filled image wander between 0.3 and 0.7 at `speed` fill units a second.
class UIRandomFillAmount : public BusinessUI {
public:
    static constexpr float MIN_FILLAMOUNT = 0.3f, MAX_FILLAMOUNT = 0.7f;
    float speed = 1;

    void Awake() override;
    void Update() override;
    float target() const { return _dstFillAmount; }

private:
    float _dstFillAmount = 0, _curFillAmount = 1;
    bool _isDecrease = true;
    Ref<UIImage> _image;

public:
    static constexpr auto FIELDS = std::tuple{Field("speed", &UIRandomFillAmount::speed)};
};

/// Empties (or, reversed, fills) the node's image from a start to an end moment of the server clock.
class UIAutoFillMount : public Component {
public:
    /// Times in server seconds; the Lua function is called with no arguments at the end.
    void BeginAutoFill(int64_t startTime, int64_t endTime, bool isReverse, LuaFunction onComplete);
    void StopAutoFill();
    bool isAutoFill() const { return _isAutoFill; }
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void _Clear();

    bool _isAutoFill = false, _isReverse = false;
    int64_t _startTime = 0, _endTime = 0, _totalTime = 0;
    LuaFunction _onComplete;
    Ref<UIImage> _image;
};

/// The curve that Kinetra_MoveY eases with when asked for the custom curve (-1).
class UICustomCurve : public Component {
public:
    Curve curve;
    std::shared_ptr<const Curve> shared() const { return std::make_shared<const Curve>(curve); }
    static constexpr auto FIELDS = std::tuple{Field("curve", &UICustomCurve::curve)};
};

}  // namespace stage
