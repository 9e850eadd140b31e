#pragma once

#include <functional>

#include "platform/canvas/graphic.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/util/enum_names.h"
#include "ui/widgets/ui_sprite_numbers.h"

namespace stage {

class CanvasGroup;
class KnDescr;
class Graphic;
class Node;
class RectTransform;

/// The kinds of floating number, each with the asset name of its template (its UI table row).
enum class EntityUIType : int { CureUI = 0, DmgUI = 1, DodgeUI = 2 };
STAGE_ENUM_NAMES(EntityUIType, CureUI, DmgUI, DodgeUI);

/// One floating number on its scene node: idle in its kind's cache, or showing under an entity's root. A showing
/// scales up, holds, then fades while it rises, and calls its completion once, when the later of the fade and the rise
/// has ended. Destroying the node cancels its tweens, and the completion never runs.
class EntityCacheUI : public Component {
public:
    /// A unique id, given to damage numbers only.
    int id = 0;

    virtual EntityUIType uiType() const = 0;
    virtual void Show() = 0;
    /// Parked: the completion dropped, the node inactive.
    virtual void Hide();
    EntityCacheUI* SetComplete(std::function<void(EntityCacheUI*)> callback);
    void Destroy();

    void Awake() override { _Setup(); }
    void OnDestroy() override;

    const Vec2& tempPos() const { return _tempPos; }

protected:
    /// The one-time set-up, when the node is made and at the start of every showing.
    virtual void _Setup() {}
    void _CallComplete();

    bool _isInit = false;
    Vec2 _tempPos{0, 0};
    std::function<void(EntityCacheUI*)> _onComplete;
};

/// The scale, hold, fade and rise that the three kinds share. A `stayTime` below 0.1 s holds for 0.1 s, and the rise
/// never outlasts the fade.
class EntityTweenUI : public EntityCacheUI {
public:
    float stayTime = 0.5f;
    float alphaTime = 1;
    float moveDis = 5;
    float moveTime = 1;
    float scaleTime = 0.5f;
    Vec3 scale{1.5f, 1.5f, 1};

    void Show() override;
    void Hide() override;
    void OnDestroy() override;

    bool isPlaying() const { return _scaleTweenId != 0 || _alphaTweenId != 0 || _moveTweenId != 0; }

protected:
    struct Box {
        float left, right, bottom, top;
    };
    /// The part that scales and rises.
    virtual RectTransform* _MovingPart() const = 0;
    /// The random box around the rest position.
    virtual Box _Box() const = 0;
    /// Starts the fade to 0 after the hold (through `_Fade`); the tween's id, 0 without a part to fade.
    virtual int _StartFade() = 0;
    /// Back to opaque, once parked.
    virtual void _ResetFade() = 0;
    /// Before a showing starts.
    virtual void _BeforeShow() {}
    virtual bool _ActivatesFirst() const { return false; }
    void _Setup() override;
    /// The fade's hold and completion.
    int _Fade(KnDescr& tween);
    /// What the kind records at set-up, before the rest position.
    virtual void _SetupKind() {}

    int _scaleTweenId = 0;
    int _alphaTweenId = 0;
    int _moveTweenId = 0;
    Vec2 _pos{0, 0};
    Ref<RectTransform> _rt;

private:
    void _OnScaled();
    void _OnFaded();
    void _OnRisen();
};

/// A number drawn by its digits on `root`, which fades through its canvas group (added at set-up when it has none):
/// damages and cures.
class EntityDigitsUI : public EntityTweenUI {
public:
    Ref<RectTransform> root;
    Ref<UISpriteNumbers> spriteNums;

protected:
    void _SetDigits(int value);
    RectTransform* _MovingPart() const override { return root.Get(); }
    int _StartFade() override;
    void _ResetFade() override;
    void _SetupKind() override;

private:
    Ref<CanvasGroup> _canvasGroup;
};

/// A damage: the digits, with the critical and block markers.
class EntityDamageUI final : public EntityDigitsUI {
public:
    Ref<Node> crit;
    Ref<Node> block;

    static constexpr auto FIELDS =
        std::tuple{Field("root", &EntityDamageUI::root),           Field("spriteNums", &EntityDamageUI::spriteNums),
                   Field("crit", &EntityDamageUI::crit),           Field("block", &EntityDamageUI::block),
                   Field("stayTime", &EntityDamageUI::stayTime),   Field("alphaTime", &EntityDamageUI::alphaTime),
                   Field("moveDis", &EntityDamageUI::moveDis),     Field("moveTime", &EntityDamageUI::moveTime),
                   Field("scaleTime", &EntityDamageUI::scaleTime), Field("scale", &EntityDamageUI::scale)};

    EntityUIType uiType() const override { return EntityUIType::DmgUI; }
    /// The critical marker exactly when the flags have 0x800, the block marker exactly when they have 0x1000.
    EntityDamageUI* SetDmg(int type, int dmg);

protected:
    Box _Box() const override { return {-40, 40, 0, 80}; }
};

/// A cure: the digits.
class EntityCureUI final : public EntityDigitsUI {
public:
    static constexpr auto FIELDS =
        std::tuple{Field("root", &EntityCureUI::root),           Field("spriteNums", &EntityCureUI::spriteNums),
                   Field("stayTime", &EntityCureUI::stayTime),   Field("alphaTime", &EntityCureUI::alphaTime),
                   Field("moveDis", &EntityCureUI::moveDis),     Field("moveTime", &EntityCureUI::moveTime),
                   Field("scaleTime", &EntityCureUI::scaleTime), Field("scale", &EntityCureUI::scale)};

    EntityUIType uiType() const override { return EntityUIType::CureUI; }
    EntityCureUI* SetCure(int val);

protected:
    Box _Box() const override { return {-20, 20, -20, 40}; }
    bool _ActivatesFirst() const override { return true; }
};

/// A dodge: the marker graphic, which itself scales, fades and rises.
class EntityDodgeUI final : public EntityTweenUI {
public:
    Ref<Graphic> miss;

    EntityDodgeUI() { scale = {2, 2, 1}; }

    static constexpr auto FIELDS =
        std::tuple{Field("miss", &EntityDodgeUI::miss),           Field("stayTime", &EntityDodgeUI::stayTime),
                   Field("alphaTime", &EntityDodgeUI::alphaTime), Field("moveDis", &EntityDodgeUI::moveDis),
                   Field("moveTime", &EntityDodgeUI::moveTime),   Field("scaleTime", &EntityDodgeUI::scaleTime),
                   Field("scale", &EntityDodgeUI::scale)};

    EntityUIType uiType() const override { return EntityUIType::DodgeUI; }

protected:
    RectTransform* _MovingPart() const override;
    Box _Box() const override { return {-20, 20, -20, 40}; }
    int _StartFade() override;
    void _ResetFade() override;
    void _BeforeShow() override;
    void _SetupKind() override;

private:
    Color _color{1, 1, 1, 1};
};

}  // namespace stage
