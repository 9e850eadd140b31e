/*
 * Three components around the fill of a UIImage. One moves a child to the fill edge whenever the
 * image reports a change, one swings the fill between random targets every frame, and one derives
 * it from the server clock until the end time, then calls a Lua function.
 */
#include "ui/widgets/ui_fill_amount.h"

#include <stdexcept>
#include <utility>

#include "base/time/time_mgr.h"
#include "base/util/log.h"
#include "platform/engine/clock.h"
#include "platform/math/random.h"
#include "platform/math/scalar.h"
#include "platform/scene/node.h"
#include "platform/util/format.h"
#include "ui/widgets/ui_image.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_helper.h"

namespace stage {

STAGE_COMPONENT(FillAmountFitter);
STAGE_COMPONENT(UIRandomFillAmount);
STAGE_COMPONENT(UIAutoFillMount);

void FillAmountFitter::Awake() {
    RectTransform* follower = followObject.Get();
    if (!follower) {
        Log::Err<FillAmountFitter>("The followObject is null!, Path:{0}", UIHelper::FullPath(*this));
        return;
    }
    if (follower->node()->parent() != node()) {
        Log::Err<FillAmountFitter>("The followObject must be child!, Path:{0}", UIHelper::FullPath(*this));
        return;
    }
    // Both anchors sit at the parent's centre, so the edge position set later counts from there.
    follower->SetAnchorMin({0.5f, 0.5f});
    follower->SetAnchorMax({0.5f, 0.5f});
    _targetImage = node()->GetComponent<UIImage>();
    if (UIImage* image = _targetImage.Get()) {
        // The image keeps this callback, so it holds a Ref and does nothing once the fitter is
        // gone.
        image->OnFillAmountUpdated([self = Ref<FillAmountFitter>(this)] {
            if (FillAmountFitter* fitter = self.Get()) fitter->UpdateTargetPos();
        });
    }
    UpdateTargetPos();
}

void FillAmountFitter::UpdateTargetPos() {
    UIImage* image = _targetImage.Get();
    RectTransform* follower = followObject.Get();
    if (!image || !follower) return;
    const Vec3 edge = image->GetFillAmountPos();
    follower->SetAnchoredPosition({edge.x, edge.y});
}

// ---- UIRandomFillAmount ----

void UIRandomFillAmount::Awake() {
    UIImage* image = node()->GetComponent<UIImage>();
    if (!image || image->type() != ImageType::Filled) {
        // Disabled before the throw, so that Update does not run on an image that cannot be
        // filled.
        SetEnabled(false);
        throw std::runtime_error(Format("UIImage type is error：{0}", UIHelper::FullPath(*this)));
    }
    _image = image;
    image->SetFillAmount(1);
    _curFillAmount = 1;
    _dstFillAmount = Random::Shared().Range(MIN_FILLAMOUNT, MAX_FILLAMOUNT);
    _isDecrease = true;
}

void UIRandomFillAmount::Update() {
    UIImage* image = _image.Get();
    if (!image) return;
    const float step = speed * Clock::deltaTime();
    if (_isDecrease) {
        _curFillAmount -= step;
        // Crossing the target turns the direction and draws a new target on the other side. With
        // target 0.5 and a step of 0.02, 0.51 falls to 0.49, and the next target lies between 0.49
        // and 0.7.
        if (_curFillAmount <= _dstFillAmount) {
            _dstFillAmount = Random::Shared().Range(_curFillAmount, MAX_FILLAMOUNT);
            _isDecrease = false;
        }
    } else {
        _curFillAmount += step;
        if (_curFillAmount >= _dstFillAmount) {
            _dstFillAmount = Random::Shared().Range(MIN_FILLAMOUNT, _curFillAmount);
            _isDecrease = true;
        }
    }
    image->SetFillAmount(_curFillAmount);
}

// ---- UIAutoFillMount ----

void UIAutoFillMount::BeginAutoFill(int64_t startTime, int64_t endTime, bool isReverse, LuaFunction onComplete) {
    if (!_image) _image = node()->GetComponent<UIImage>();
    if (!_image) {
        Log::Err<UIAutoFillMount>("UIImage is missing!");
        return;
    }
    // Seconds become milliseconds to match the server clock; saturating arithmetic clips extreme
    // times instead of overflowing.
    _startTime = SaturatingMul(startTime, int64_t{1000});
    _endTime = SaturatingMul(endTime, int64_t{1000});
    _totalTime = SaturatingSub(_endTime, _startTime);
    _isReverse = isReverse;
    _onComplete = std::move(onComplete);
    _isAutoFill = true;
}

// The fill stays where it is, and the completion function is not called.
void UIAutoFillMount::StopAutoFill() {
    _isAutoFill = false;
    _startTime = 0;
}

void UIAutoFillMount::_Clear() {
    _isAutoFill = _isReverse = false;
    _startTime = _endTime = _totalTime = 0;
    _onComplete = {};
}

void UIAutoFillMount::LateUpdate() {
    if (!_isAutoFill) return;
    UIImage* image = _image.Get();
    if (!image) {
        // Without its image the fill ends silently: the function is dropped, not called.
        _Clear();
        return;
    }
    const int64_t now = TimeMgr::serverMillisecond();
    // An empty or negative span goes straight to the end state, which also keeps the division
    // below from a zero divisor. For a fill from 100 s to 110 s, at 104 s 6000 of 10000 ms are
    // left: 0.6, or 0.4 when reversed.
    if (now < _endTime && _totalTime > 0) {
        const float left =
            static_cast<float>(static_cast<double>(SaturatingSub(_endTime, now)) / static_cast<double>(_totalTime));
        image->SetFillAmount(_isReverse ? 1 - left : left);
        return;
    }
    image->SetFillAmount(_isReverse ? 1.0f : 0.0f);
    // Cleared first: the function may begin the next fill.
    const LuaFunction onComplete = std::exchange(_onComplete, {});
    _Clear();
    CallWidgetFunction(onComplete);
}

void UIAutoFillMount::OnDestroy() {
    _Clear();
}

}  // namespace stage
