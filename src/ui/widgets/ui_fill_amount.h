#pragma once

#include <cstdint>

#include "platform/lua/lua.h"
#include "platform/scene/rect_transform.h"
#include "ui/widgets/business_ui.h"

namespace stage {

class UIImage;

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

}  // namespace stage
