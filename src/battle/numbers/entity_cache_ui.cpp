/*
 * Runs the life of a floating number on its node, from a random spot near its rest position
 * through a scale-up to a fade and a rise. Show starts the scale tween, whose end starts the other
 * two, and whichever of those ends last calls the completion. The tween ids double as state: an id
 * of 0 means that the step is not running. The kinds supply the part that moves, the way it fades
 * and the box for the random spot. Hide puts the part and its opacity back, so the same number can
 * be shown again.
 */
#include "battle/numbers/entity_cache_ui.h"

#include <algorithm>

#include "base/tween/tween_engine.h"
#include "base/tween/tween_record.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/math/random.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"

namespace stage {

namespace {

void SetActive(const Ref<Node>& node, bool active) {
    if (Node* n = node.Get()) n->SetActive(active);
}

}  // namespace

// ---- EntityCacheUI ----

void EntityCacheUI::Hide() {
    _onComplete = nullptr;
    node()->SetActive(false);
}

EntityCacheUI* EntityCacheUI::SetComplete(std::function<void(EntityCacheUI*)> callback) {
    _onComplete = std::move(callback);
    return this;
}

void EntityCacheUI::Destroy() {
    ::stage::Destroy(node());
}

void EntityCacheUI::OnDestroy() {
    _onComplete = nullptr;
}

void EntityCacheUI::_CallComplete() {
    if (!_onComplete) return;
    // The copy keeps the function alive while it runs, since it may hide or destroy this number,
    // and both clear _onComplete.
    const auto callback = _onComplete;
    callback(this);
}

// ---- EntityTweenUI ----

void EntityTweenUI::_Setup() {
    // The rest position must be read once, before a showing moves the node; read again later, it
    // would drift with each random spot. The limits on the times are applied in this single pass
    // too.
    if (_isInit) return;
    _rt = node()->rectTransform();
    _SetupKind();
    if (RectTransform* rt = _rt.Get()) _pos = rt->anchoredPosition();
    stayTime = std::max(stayTime, 0.1f);
    moveTime = std::min(moveTime, alphaTime);
    _isInit = true;
}

void EntityTweenUI::Show() {
    _Setup();
    _BeforeShow();
    const Box box = _Box();
    Random& random = Random::Shared();
    // The box is relative to the rest position: for a damage resting at (100, 50), x falls between
    // 60 and 140 and y between 50 and 130.
    const float x = random.Range(_pos.x + box.left, _pos.x + box.right);
    const float y = random.Range(_pos.y + box.bottom, _pos.y + box.top);
    _tempPos = {x, y};
    if (RectTransform* rt = _rt.Get()) rt->SetAnchoredPosition(_tempPos);
    RectTransform* part = _MovingPart();
    if (_ActivatesFirst()) node()->SetActive(true);
    // The part starts from size 0, so the scale tween grows it from nothing even when an earlier
    // showing left it at full scale.
    if (part) part->SetLocalScale(Vec3(0));
    node()->SetActive(true);
    if (!part) return;
    const Ref<EntityTweenUI> self(this);
    _scaleTweenId = Kinetra::scale(part, scale, scaleTime)
                        .setOnComplete([self] {
                            if (EntityTweenUI* ui = self.Get()) ui->_OnScaled();
                        })
                        .id();
}

// Fade and rise start together after the hold. With the default times the scale ends at 0.5 s, the
// hold at 1 s, and both tweens at 2 s.
void EntityTweenUI::_OnScaled() {
    _scaleTweenId = 0;
    RectTransform* part = _MovingPart();
    if (!part) return;
    const Ref<EntityTweenUI> self(this);
    _alphaTweenId = _StartFade();
    const Vec3 from = part->anchoredPosition3D();
    _moveTweenId = Kinetra::move(part, Vec3(from.x, from.y + moveDis, from.z), moveTime)
                       .setDelay(stayTime)
                       .setOnComplete([self] {
                           if (EntityTweenUI* ui = self.Get()) ui->_OnRisen();
                       })
                       .id();
}

void EntityTweenUI::_OnFaded() {
    _alphaTweenId = 0;
    // The rise may still be running; in that case _OnRisen makes the call. When there was nothing
    // to fade, the alpha id is 0 from the start and the rise completes alone.
    if (_moveTweenId == 0) _CallComplete();
}

void EntityTweenUI::_OnRisen() {
    _moveTweenId = 0;
    if (_alphaTweenId == 0) _CallComplete();
}

void EntityTweenUI::Hide() {
    EntityCacheUI::Hide();
    // The rise starts from the part's current position, so without this each showing would begin
    // moveDis higher than the last.
    if (RectTransform* part = _MovingPart()) part->SetAnchoredPosition(Vec2(0, 0));
    _ResetFade();
}

void EntityTweenUI::OnDestroy() {
    EntityCacheUI::OnDestroy();
    for (int* tween : {&_scaleTweenId, &_alphaTweenId, &_moveTweenId}) {
        // The id is zeroed as it is read, so isPlaying() no longer counts a cancelled tween.
        if (*tween != 0) Kinetra::cancel(std::exchange(*tween, 0));
    }
}

int EntityTweenUI::_Fade(KnDescr& tween) {
    const Ref<EntityTweenUI> self(this);
    return tween.setDelay(stayTime)
        .setOnComplete([self] {
            if (EntityTweenUI* ui = self.Get()) ui->_OnFaded();
        })
        .id();
}

// ---- The kinds ----

void EntityDigitsUI::_SetupKind() {
    if (RectTransform* r = root.Get()) _canvasGroup = r->node()->GetOrAddComponent<CanvasGroup>();
}

void EntityDigitsUI::_SetDigits(int value) {
    if (UISpriteNumbers* digits = spriteNums.Get()) digits->SetNumber(value);
}

int EntityDigitsUI::_StartFade() {
    CanvasGroup* group = _canvasGroup.Get();
    return group ? _Fade(Kinetra::alphaCanvas(group, 0, alphaTime)) : 0;
}

void EntityDigitsUI::_ResetFade() {
    if (CanvasGroup* group = _canvasGroup.Get()) group->alpha = 1;
}

EntityDamageUI* EntityDamageUI::SetDmg(int type, int dmg) {
    // Both markers are set on every call, because a reused number still has those of its last
    // showing. Flags of 0x1800 show both.
    SetActive(crit, (type & 0x800) != 0);
    SetActive(block, (type & 0x1000) != 0);
    _SetDigits(dmg);
    return this;
}

EntityCureUI* EntityCureUI::SetCure(int val) {
    _SetDigits(val);
    return this;
}

RectTransform* EntityDodgeUI::_MovingPart() const {
    Graphic* graphic = miss.Get();
    return graphic ? graphic->rectTransform() : nullptr;
}

void EntityDodgeUI::_SetupKind() {
    if (Graphic* graphic = miss.Get()) _color = graphic->color();
}

void EntityDodgeUI::_BeforeShow() {
    // Restores the whole recorded colour, its own alpha included: a marker recorded at alpha 0.8
    // is parked at 1 by _ResetFade and shown at 0.8 again.
    if (Graphic* graphic = miss.Get()) graphic->SetColor(_color);
}

int EntityDodgeUI::_StartFade() {
    Graphic* graphic = miss.Get();
    return graphic ? _Fade(Kinetra::alpha(graphic, 0, alphaTime)) : 0;
}

void EntityDodgeUI::_ResetFade() {
    if (Graphic* graphic = miss.Get()) {
        Color color = graphic->color();
        color.a = 1;
        graphic->SetColor(color);
    }
}

STAGE_COMPONENT(EntityDamageUI);
STAGE_COMPONENT(EntityCureUI);
STAGE_COMPONENT(EntityDodgeUI);

}  // namespace stage
