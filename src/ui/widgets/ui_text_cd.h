#pragma once

#include <cstdint>
#include <string>

#include "platform/lua/lua.h"
#include "platform/scene/object.h"
#include "platform/util/enum_names.h"
#include "ui/widgets/business_ui.h"

namespace stage {

class UIText;

/// How a countdown shows the time left.
enum class CDType { None = 0, SecEx = 1, Min2Sec = 2, Hour2Min2Sec = 3, Sec2Millisecond = 4, Sec = 5 };
STAGE_ENUM_NAMES(CDType, None, SecEx, Min2Sec, Hour2Min2Sec, Sec2Millisecond, Sec);

/// Turns the node's UIText into a countdown towards an end time on the pausable client clock (ms). It ticks every
/// 100 ms on the global timer heap and rewrites the text only when the shown value changes (the last second of
/// SecEx excepted). The Lua functions are called with no arguments; the completion stays across countdowns. Its
/// `IS_BEGIN` bit is set from the start of a countdown until it ends or is stopped, paused or not.
class UITextCD : public BusinessUI {
public:
    void BeginCD(const std::string& str, int64_t endTime, int type);
    void BeginCD(int64_t endTime, int type) { BeginCD("", endTime, type); }
    /// Armed once per countdown; a moment of 0 or less, or no function, is refused with an error line.
    void SetOnMoment(int64_t moment, LuaFunction func);
    void SetOnComplete(LuaFunction func) { _onComplete = std::move(func); }
    void StopCD();
    void Pause();
    void Resume();
    bool isPause() const { return _isPause; }
    bool isRunning() const { return IsSetFlag(IS_BEGIN); }
    CDType cdType() const { return _cdType; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void _StartTimer();
    void _RemoveTimer();
    void _UpdateTime();
    /// False when the countdown finished.
    bool _Format(int64_t now);
    void _Finish();
    void _Clear();
    void _Show(const std::string& text);

    Ref<UIText> _text;
    CDType _cdType = CDType::None;
    LuaFunction _onComplete;
    LuaFunction _momentCallBack;
    enum class FuncState { Null = 0, HasCalled = 1, NeverCalled = 2 } _momentFuncState = FuncState::Null;
    int64_t _moment = 0;
    bool _isPause = false;
    int64_t _puaseLastTime = 0;
    int _timerId = 0;
    bool _isDestroy = false;
    std::string _str;
    int64_t _endTime = 0;
    int64_t _curHour = -1, _curMin = -1, _curSec = -1;
};

}  // namespace stage
