#include "ui/widgets/ui_text_cd.h"

#include "base/time/time_mgr.h"
#include "base/time/timer_heap.h"
#include "base/util/log.h"
#include "platform/math/scalar.h"
#include "platform/scene/node.h"
#include "platform/util/format.h"
#include "ui/widgets/ui_text.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_helper.h"

namespace stage {

STAGE_COMPONENT(UITextCD);

namespace {

// Whole seconds left, rounded up.
int64_t CeilSeconds(int64_t remaining) {
    return (remaining + 999) / 1000;
}

}  // namespace

void UITextCD::BeginCD(const std::string& str, int64_t endTime, int type) {
    if (_isDestroy || isDestroyed()) {
        Log::Err<UITextCD>("BeginCD failed, UIText is destroyed, UI：{0}", UIHelper::FullPath(*this));
        return;
    }
    if (!_text) _text = node()->GetComponent<UIText>();
    if (!_text) {
        Log::Err<UITextCD>("missing the component of UIText, Path:{0}", UIHelper::FullPath(*this));
        Log::Err<UITextCD>("not found UIText Component");
        return;
    }
    // 0 is no countdown: its first tick removes the timer. An unknown type counts as minutes and seconds.
    _cdType = type >= 0 && type <= 5 ? static_cast<CDType>(type) : CDType::Min2Sec;
    _str = str;
    _curHour = _curMin = _curSec = -1;
    _endTime = endTime;
    SetFlag(IS_BEGIN);
    // A new countdown is not paused, whatever the last one was.
    _isPause = false;
    if (_timerId == 0) _StartTimer();
}

void UITextCD::SetOnMoment(int64_t moment, LuaFunction func) {
    if (moment <= 0 || !func) {
        _momentFuncState = FuncState::Null;
        Log::Err<UITextCD>("RegisterMomentCallback Fail!!! remainTime:{0} func==null:{1}", moment, !func);
        return;
    }
    _moment = moment;
    _momentCallBack = std::move(func);
    _momentFuncState = FuncState::NeverCalled;
}

void UITextCD::_StartTimer() {
    const Ref<UITextCD> self(this);
    _timerId = StaticTimerHeap::AddMillisecondTimer(0, 100, [self] {
        if (UITextCD* cd = self.Get()) cd->_UpdateTime();
    });
}

void UITextCD::_RemoveTimer() {
    if (_timerId != 0) StaticTimerHeap::RemoveTimer(_timerId);
    _timerId = 0;
}

void UITextCD::_Show(const std::string& text) {
    if (UIText* widget = _text.Get()) widget->text(text);
}

bool UITextCD::_Format(int64_t now) {
    const int64_t remaining = SaturatingSub(_endTime, now);
    if (remaining <= 0) return false;
    const auto changed = [&](int64_t h, int64_t m, int64_t s) {
        if (h == _curHour && m == _curMin && s == _curSec) return false;
        _curHour = h;
        _curMin = m;
        _curSec = s;
        return true;
    };
    switch (_cdType) {
        case CDType::Hour2Min2Sec: {
            const int64_t h = remaining / 3600000, m = (remaining - h * 3600000) / 60000, s = remaining % 60000 / 1000;
            if (changed(h, m, s)) _Show(Format(_str.empty() ? "{0:D2}:{1:D2}:{2:D2}" : _str, h, m, s));
            break;
        }
        case CDType::Sec2Millisecond: {
            const int64_t s = remaining / 1000, c = (remaining - s * 1000) / 10;
            if (changed(-1, s, c)) _Show(Format(_str.empty() ? "{0:D2}:{1:D2}" : _str, s, c));
            break;
        }
        case CDType::Sec: {
            const int64_t n = CeilSeconds(remaining);
            if (changed(-1, -1, n)) _Show(_str.empty() ? std::to_string(n) : Format(_str, std::to_string(n)));
            break;
        }
        case CDType::SecEx: {
            if (remaining < 1000) {
                _curSec = -1;
                _Show(Format("{0:0.0}", static_cast<double>(remaining) * 0.001));
                break;
            }
            const int64_t n = CeilSeconds(remaining);
            if (changed(-1, -1, n)) _Show(std::to_string(n));
            break;
        }
        default: {
            const int64_t m = remaining / 60000, s = (remaining - m * 60000) / 1000;
            if (changed(-1, m, s)) _Show(Format(_str.empty() ? "{0:D2}:{1:D2}" : _str, m, s));
            break;
        }
    }
    return true;
}

void UITextCD::_UpdateTime() {
    if (_cdType == CDType::None || !_text) {
        _RemoveTimer();
        return;
    }
    const int64_t now = TimeMgr::clientStartup();
    if (!_Format(now)) {
        _Finish();
        return;
    }
    if (_momentFuncState == FuncState::NeverCalled && SaturatingSub(_endTime, now) < _moment) {
        _momentFuncState = FuncState::HasCalled;
        CallWidgetFunction(_momentCallBack);
    }
}

void UITextCD::_Clear() {
    _RemoveTimer();
    _cdType = CDType::None;
    RemoveFlag(IS_BEGIN);
    _curHour = _curMin = _curSec = -1;
    _isPause = false;
    _momentFuncState = FuncState::Null;
    _str.clear();
    if (UIText* widget = _text.Get()) widget->SetBaseText("");
}

void UITextCD::_Finish() {
    _Clear();
    CallWidgetFunction(_onComplete);
}

void UITextCD::StopCD() {
    _Clear();
}

void UITextCD::Pause() {
    if (_isPause) return;
    _isPause = true;
    _puaseLastTime = SaturatingSub(_endTime, TimeMgr::clientStartup());
    _RemoveTimer();
}

void UITextCD::Resume() {
    if (!_isPause || !isRunning()) return;
    _isPause = false;
    _endTime = SaturatingAdd(TimeMgr::clientStartup(), _puaseLastTime);
    if (_timerId == 0) _StartTimer();
}

void UITextCD::OnEnable() {
    if (isRunning() && !_isPause && _timerId == 0) _StartTimer();
}

void UITextCD::OnDisable() {
    if (!_isPause) _RemoveTimer();
}

void UITextCD::OnDestroy() {
    BusinessUI::OnDestroy();
    _cdType = CDType::None;
    RemoveFlag(IS_BEGIN);
    _isDestroy = true;
    _RemoveTimer();
    _onComplete.Reset();
    _momentCallBack.Reset();
}

}  // namespace stage
