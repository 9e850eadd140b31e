#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/pool/obj_pool.h"
#include "platform/lua/lua.h"
#include "platform/math/vector.h"
#include "platform/scene/object.h"
#include "ui/widgets/business_ui.h"

namespace stage {

class CanvasGroup;
class RectTransform;
class UIText;

/// One queued tip: shown `count` more times, each over `moveTime` seconds where the widget uses it.
class GameTipData : public IReusableObj {
public:
    int id = 0;
    std::string content;
    std::string color;
    int count = 0;
    float moveTime = 0;

    void OnReuse() override;
};

/// A queue of tips grouped by weight: the heaviest non-empty group is served first, oldest first within a group.
/// Priority 2 replaces the text of a queued tip of the same id and weight, priority 1 drops such a tip, others
/// always queue.
class UITipsBase : public BusinessUI {
public:
    void AddTip(int tipId, const std::string& txt, int priority, int weight) {
        _AddTip(tipId, txt, "", priority, weight, 0, 1);
    }
    void AddTip(int tipId, const std::string& txt, int priority, int weight, float moveTime, int count = 1) {
        _AddTip(tipId, txt, "", priority, weight, moveTime, count);
    }
    void AddTip(int tipId, const std::string& txt, const std::string& color, int priority, int weight) {
        _AddTip(tipId, txt, color, priority, weight, 0, 1);
    }
    void SetOnComplete(LuaFunction func) { _onComplete = std::move(func); }
    bool IsHasTips() const;

    void OnDestroy() override;

protected:
    /// Queues the tip and lets the widget play; the base only queues.
    virtual void _AddTip(int id, const std::string& txt, const std::string& color, int priority, int weight, float time,
                         int count);
    void _Queue(int id, const std::string& txt, const std::string& color, int priority, int weight, float time,
                int count);
    /// The oldest tip of the heaviest non-empty group, taken out of the queue; null when all are empty.
    GameTipData* _GetATip();

    bool _isInit = false;
    LuaFunction _onComplete;

private:
    std::map<int, std::vector<GameTipData*>> _weightTips;
};

enum class UITipsState { Free = 0, Appear = 1, Staying = 2, Push = 3 };

/// Toasts that rise from `appearPos` to `appearToPos`, stay, fade out, and are pushed up to `pushToPos` by the next
/// toast. One toast slot per rectangle of `toasts`, each with its text and its canvas group; speeds in units a
/// second (0 or less moves at once), times in seconds. At most one toast rises at a time.
class UIErrorTips : public UITipsBase {
public:
    std::vector<Ref<RectTransform>> toasts;
    std::vector<Ref<UIText>> toastTexts;
    Vec2 appearPos{0}, appearToPos{0, 100}, pushToPos{0, 200};
    float appearSpeed = 200, pushSpeed = 200;
    float stayTime = 1, disappearTime = 0.5f;

    struct UIErrorTipsData {
        UITipsState state = UITipsState::Free;
        GameTipData* data = nullptr;
        int moveKinetraId = -1, alphaKinetraId = -1;
        Ref<RectTransform> _toast;
        Ref<UIText> _toastText;
        Ref<CanvasGroup> _canvasGroup;
    };
    const std::vector<UIErrorTipsData>& tipsData() const { return _tipsData; }

    void Awake() override;
    void OnDestroy() override;

protected:
    void _AddTip(int id, const std::string& txt, const std::string& color, int priority, int weight, float time,
                 int count) override;

private:
    void _Init();
    void _TryPlay();
    void _Play(size_t slot, GameTipData* tip);
    void _Appeared(size_t slot);
    void _Faded(size_t slot);
    void _Pushed(size_t slot);
    void _Release(size_t slot);
    void _Cancel(UIErrorTipsData& data);
    int _Alpha(size_t slot, float to, float time, float delay, void (UIErrorTips::*done)(size_t));

    float _appearToTime = 0, _pushTime = 0, _pushDelayTime = 0;
    std::vector<UIErrorTipsData> _tipsData;

public:
    static constexpr auto FIELDS = std::tuple{Field("toasts", &UIErrorTips::toasts),
                                              Field("toastTexts", &UIErrorTips::toastTexts),
                                              Field("appearPos", &UIErrorTips::appearPos),
                                              Field("appearToPos", &UIErrorTips::appearToPos),
                                              Field("pushToPos", &UIErrorTips::pushToPos),
                                              Field("appearSpeed", &UIErrorTips::appearSpeed),
                                              Field("pushSpeed", &UIErrorTips::pushSpeed),
                                              Field("stayTime", &UIErrorTips::stayTime),
                                              Field("disappearTime", &UIErrorTips::disappearTime)};
};

/// One line of text that scrolls from the right edge of the widget to past its left edge, tip after tip; the
/// completion (no arguments) is called when the queue runs dry.
class UIGameTips : public UITipsBase {
public:
    float moveTime = 4;
    Ref<UIText> text;
    float rightOffset = 10, leftOffset = 10;

    bool isMoving() const { return _isMoving; }
    void Awake() override;
    void OnDestroy() override;

protected:
    void _AddTip(int id, const std::string& txt, const std::string& color, int priority, int weight, float time,
                 int count) override;

private:
    void _Play();
    void _Moved();

    bool _isMoving = false;
    Vec3 _rightPos{0}, _leftPos{0};
    GameTipData* _playing = nullptr;
    int _moveId = -1;

public:
    static constexpr auto FIELDS =
        std::tuple{Field("moveTime", &UIGameTips::moveTime), Field("text", &UIGameTips::text),
                   Field("rightOffset", &UIGameTips::rightOffset), Field("leftOffset", &UIGameTips::leftOffset)};
};

}  // namespace stage
