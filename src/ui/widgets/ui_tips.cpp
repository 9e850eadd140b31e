/*
 * Queues short messages by weight and plays them with tweens, as toasts in a fixed set of slots or
 * as one scrolling line. A tip is taken from the object pool when queued, is held by the widget
 * while it plays, and goes back to the pool when it is done or the widget is destroyed. The end of
 * a fade, a push or a scroll asks the queue for the next tip, so a queue drains without a
 * per-frame update. Tips added before Awake wait in the queue until Awake starts the first one.
 * Tween completions hold a Ref to the widget and look it up before use.
 */
#include "ui/widgets/ui_tips.h"

#include <algorithm>

#include "base/tween/tween_engine.h"
#include "base/tween/tween_record.h"
#include "platform/canvas/canvas.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "ui/widgets/ui_text.h"
#include "ui/window/ui_behaviour.h"

namespace stage {

STAGE_COMPONENT(UIErrorTips);
STAGE_COMPONENT(UIGameTips);

namespace {

// A distance covered at a speed, in seconds; a speed of 0 or less covers it at once.
float TimeFor(float distance, float speed) {
    // 100 units at a speed of 200 take 0.5 s. A negative distance, such as a target below the
    // start, gives 0 and not a negative duration.
    return speed > 0 ? std::max(0.0f, distance / speed) : 0.0f;
}

// An id of -1 stands for no running tween, so a second call on the same id does nothing.
void CancelTween(int& id) {
    if (id >= 0) Kinetra::cancel(id);
    id = -1;
}

}  // namespace

void GameTipData::OnReuse() {
    id = 0;
    content.clear();
    color.clear();
    count = 0;
    moveTime = 0;
}

// ---- UITipsBase ----

bool UITipsBase::IsHasTips() const {
    // A group emptied by _GetATip keeps its map entry, so the map being non-empty does not prove
    // that a tip is waiting.
    return std::any_of(_weightTips.begin(), _weightTips.end(), [](const auto& group) { return !group.second.empty(); });
}

void UITipsBase::_AddTip(int id, const std::string& txt, const std::string& color, int priority, int weight, float time,
                         int count) {
    _Queue(id, txt, color, priority, weight, time, count);
}

void UITipsBase::_Queue(int id, const std::string& txt, const std::string& color, int priority, int weight, float time,
                        int count) {
    std::vector<GameTipData*>& group = _weightTips[weight];
    if (priority == 1 || priority == 2) {
        // The search covers waiting tips of this weight. One already taken out for display is not
        // found, so its id can be queued again while it is on screen.
        const auto same =
            std::find_if(group.begin(), group.end(), [id](const GameTipData* tip) { return tip->id == id; });
        if (same != group.end()) {
            // The waiting tip keeps its place, colour, count and time; those passed with the new
            // text are dropped.
            if (priority == 2) (*same)->content = txt;
            return;
        }
    }
    GameTipData* tip = ObjPool::Get<GameTipData>();
    tip->id = id;
    tip->content = txt;
    tip->color = color;
    tip->count = count;
    tip->moveTime = time;
    group.push_back(tip);
}

GameTipData* UITipsBase::_GetATip() {
    // The map is sorted by rising weight, so the reverse walk meets the heaviest first: with tips
    // at weights 1 and 5, the whole group of 5 goes out before the first tip of 1.
    for (auto group = _weightTips.rbegin(); group != _weightTips.rend(); ++group) {
        if (group->second.empty()) continue;
        GameTipData* tip = group->second.front();
        // The queue gives the tip up here; whoever receives it must return it to the pool.
        group->second.erase(group->second.begin());
        return tip;
    }
    return nullptr;
}

void UITipsBase::OnDestroy() {
    for (auto& [weight, group] : _weightTips) {
        for (GameTipData* tip : group) ObjPool::Reuse(tip);
    }
    _weightTips.clear();
    _onComplete.Reset();
    BusinessUI::OnDestroy();
}

// ---- UIErrorTips ----

void UIErrorTips::Awake() {
    _Init();
    _TryPlay();
}

void UIErrorTips::_Init() {
    _isInit = true;
    _tipsData.assign(toasts.size(), {});
    for (size_t i = 0; i < toasts.size(); ++i) {
        UIErrorTipsData& data = _tipsData[i];
        data._toast = toasts[i];
        if (i < toastTexts.size()) data._toastText = toastTexts[i];
        if (RectTransform* toast = toasts[i].Get()) {
            // The group is added when the toast has none, because the fades work on its alpha.
            data._canvasGroup = toast->node()->GetOrAddComponent<CanvasGroup>();
            toast->node()->SetActive(false);
        }
    }
    const float rise = appearToPos.y - appearPos.y;
    _appearToTime = TimeFor(rise, appearSpeed);
    _pushTime = TimeFor(pushToPos.y - appearToPos.y, pushSpeed);
    const RectTransform* first = toasts.empty() ? nullptr : toasts.front().Get();
    // The push of the staying toast waits until the rising one is a toast height short of its
    // goal, where toasts of equal height touch. With a rise of 100, a height of 40 and a speed of
    // 200 that is 60 / 200 = 0.3 s.
    _pushDelayTime = TimeFor(rise - (first ? first->rect().height : 0), appearSpeed);
}

void UIErrorTips::_AddTip(int id, const std::string& txt, const std::string& color, int priority, int weight,
                          float time, int count) {
    _Queue(id, txt, color, priority, weight, time, count);
    // Before Awake there are no slots to play in.
    if (_isInit) _TryPlay();
}

void UIErrorTips::_TryPlay() {
    if (isDestroyed()) return;
    for (const UIErrorTipsData& data : _tipsData) {
        // A rising toast blocks the start of another. The tip stays queued until a later add, fade
        // or push calls this again.
        if (data.state == UITipsState::Appear) return;
    }
    // The last free slot with a living toast is taken, and one call starts at most one tip.
    for (size_t slot = _tipsData.size(); slot-- > 0;) {
        if (_tipsData[slot].state != UITipsState::Free || !_tipsData[slot]._toast) continue;
        if (GameTipData* tip = _GetATip()) _Play(slot, tip);
        return;
    }
}

void UIErrorTips::_Cancel(UIErrorTipsData& data) {
    CancelTween(data.moveKinetraId);
    CancelTween(data.alphaKinetraId);
}

int UIErrorTips::_Alpha(size_t slot, float to, float time, float delay, void (UIErrorTips::*done)(size_t)) {
    UIErrorTipsData& data = _tipsData[slot];
    CanvasGroup* group = data._canvasGroup.Get();
    // The same value that CancelTween takes as no tween, so callers can store it as it is.
    if (!group) return -1;
    KnDescr& tween = Kinetra::alphaCanvas(group, to, time).setDelay(delay);
    if (done) {
        const Ref<UIErrorTips> self(this);
        tween.setOnComplete([self, slot, done] {
            if (UIErrorTips* tips = self.Get()) (tips->*done)(slot);
        });
    }
    return tween.uniqueId();
}

// Pushes away the staying toast, then starts the rise of `tip` in `slot`. The tip is either fresh
// from the queue or, for a repeat, the one the slot already holds.
void UIErrorTips::_Play(size_t slot, GameTipData* tip) {
    const Ref<UIErrorTips> self(this);
    for (size_t other = 0; other < _tipsData.size(); ++other) {
        UIErrorTipsData& staying = _tipsData[other];
        if (other == slot || staying.state != UITipsState::Staying) continue;
        RectTransform* toast = staying._toast.Get();
        if (!toast) continue;
        // With the state at Push, _Faded leaves the slot alone and _Pushed frees it, whatever
        // count the tip has left. The alpha tween is not cancelled.
        staying.state = UITipsState::Push;
        CancelTween(staying.moveKinetraId);
        staying.moveKinetraId = Kinetra::move(toast, Vec3(pushToPos, 0), _pushTime)
                                    .setDelay(_pushDelayTime)
                                    .setOnComplete([self, other] {
                                        if (UIErrorTips* tips = self.Get()) tips->_Pushed(other);
                                    })
                                    .uniqueId();
        break;
    }

    UIErrorTipsData& data = _tipsData[slot];
    _Cancel(data);
    RectTransform* toast = data._toast.Get();
    if (!toast) {  // its toast was destroyed under it
        // _Release returns the slot's own tip, so only a different one is returned here; otherwise
        // a repeat would go back twice.
        if (data.data != tip) ObjPool::Reuse(tip);
        _Release(slot);
        return;
    }
    // A repeated tip must not go back to the pool just before it is shown again.
    if (data.data != tip) ObjPool::Reuse(data.data);
    data.data = tip;
    if (CanvasGroup* group = data._canvasGroup.Get()) group->alpha = 0;
    data.state = UITipsState::Appear;
    // Counted when a showing starts: a count of 2 drops to 1, _Faded sees 1 and plays it again,
    // the count drops to 0 and the next fade releases it.
    --tip->count;
    if (UIText* text = data._toastText.Get()) text->text(tip->content);
    toast->SetAnchoredPosition(appearPos);
    toast->node()->SetActive(true);
    data.moveKinetraId = Kinetra::move(toast, Vec3(appearToPos, 0), _appearToTime)
                             .setOnComplete([self, slot] {
                                 if (UIErrorTips* tips = self.Get()) tips->_Appeared(slot);
                             })
                             .uniqueId();
    // Full opacity comes at 80% of the rise, after 0.4 s of a 0.5 s rise.
    data.alphaKinetraId = _Alpha(slot, 1, 0.8f * _appearToTime, 0, nullptr);
}

void UIErrorTips::_Appeared(size_t slot) {
    UIErrorTipsData& data = _tipsData[slot];
    data.moveKinetraId = -1;
    if (data.state != UITipsState::Appear) return;
    data.state = UITipsState::Staying;
    CancelTween(data.alphaKinetraId);
    // The fade waits out the stay as its delay: with a stay of 1 and a disappear time of 0.5 the
    // toast is gone 1.5 s after it arrived.
    data.alphaKinetraId = _Alpha(slot, 0, disappearTime, stayTime, &UIErrorTips::_Faded);
}

void UIErrorTips::_Faded(size_t slot) {
    UIErrorTipsData& data = _tipsData[slot];
    data.alphaKinetraId = -1;
    // A pushed toast fades on its way up; the push frees it.
    if (data.state != UITipsState::Staying) return;
    // A tip with showings left rises again in the same slot, ahead of anything queued.
    if (data.data && data.data->count >= 1) {
        _Play(slot, data.data);
        return;
    }
    _Release(slot);
    _TryPlay();
}

void UIErrorTips::_Pushed(size_t slot) {
    UIErrorTipsData& data = _tipsData[slot];
    data.moveKinetraId = -1;
    if (data.state != UITipsState::Push) return;
    _Release(slot);
    _TryPlay();
}

void UIErrorTips::_Release(size_t slot) {
    UIErrorTipsData& data = _tipsData[slot];
    // A pushed slot may still have its fade running; it has to stop before the slot is free for
    // another tip.
    _Cancel(data);
    data.state = UITipsState::Free;
    if (RectTransform* toast = data._toast.Get()) toast->node()->SetActive(false);
    ObjPool::Reuse(data.data);
}

void UIErrorTips::OnDestroy() {
    for (UIErrorTipsData& data : _tipsData) {
        _Cancel(data);
        // Tips held by slots have left the queue, so the base class would not return them.
        ObjPool::Reuse(data.data);
    }
    _tipsData.clear();
    UITipsBase::OnDestroy();
}

// ---- UIGameTips ----

void UIGameTips::Awake() {
    _isInit = true;
    if (UIText* line = text.Get()) {
        // _Play places the line by half its width, which needs the pivot in the middle.
        if (RectTransform* rect = line->node()->rectTransform()) rect->SetPivot({0.5f, 0.5f});
    }
    // Without this check an empty queue would call the completion as soon as the widget wakes.
    if (IsHasTips()) _Play();
}

void UIGameTips::_AddTip(int id, const std::string& txt, const std::string& color, int priority, int weight, float time,
                         int count) {
    // The AddTip forms without a time pass 0 and so get the widget's `moveTime`.
    _Queue(id, txt, color, priority, weight, time <= 0.01f ? moveTime : time, count);
    if (_isInit && !_isMoving) _Play();
}

void UIGameTips::_Play() {
    if (_isMoving || isDestroyed()) return;
    UIText* line = text.Get();
    if (!_playing) _playing = _GetATip();
    if (!_playing) {
        if (line) line->text("");
        // Nothing is playing or moving at this point, so a tip added by the function starts at
        // once.
        CallWidgetFunction(_onComplete);
        return;
    }
    if (!line) return;
    const RectTransform* rect = node()->rectTransform();
    const float width = rect ? rect->rect().width : 0;
    const float y = line->transform()->localPosition().y;
    _rightPos = {rightOffset + width / 2, y, 0};
    _leftPos = {-width / 2 - leftOffset, y, 0};

    _isMoving = true;
    --_playing->count;
    line->text(_playing->content);
    // Measured after the new text is set. With a widget 400 wide, offsets of 10 and a text 100
    // wide, the centre runs from 210 + 50 - 10 = 250, its left edge on the widget's right edge at
    // 200, to -210 - 50 = -260, its right edge 10 past the left edge.
    const float w = line->preferredWidth();
    const Vec3 at = line->transform()->localPosition();
    line->transform()->SetLocalPosition({_rightPos.x + w / 2 - rightOffset, at.y, at.z});
    const Ref<UIGameTips> self(this);
    // The duration does not depend on the distance, so a longer text scrolls faster.
    _moveId = Kinetra::moveLocalX(line->node(), _leftPos.x - w / 2, _playing->moveTime)
                  .setOnComplete([self] {
                      if (UIGameTips* tips = self.Get()) tips->_Moved();
                  })
                  .uniqueId();
}

void UIGameTips::_Moved() {
    _moveId = -1;
    // Must be cleared before _Play, which returns at once while a scroll is marked as running.
    _isMoving = false;
    // _Play fetches a new tip only when `_playing` is null, so a tip with showings left scrolls
    // again before the queue is asked.
    if (_playing && _playing->count <= 0) ObjPool::Reuse(_playing);
    _Play();
}

void UIGameTips::OnDestroy() {
    CancelTween(_moveId);
    ObjPool::Reuse(_playing);
    UITipsBase::OnDestroy();
}

}  // namespace stage
