#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/tween/tween_action.h"
#include "base/tween/tween_ease.h"
#include "base/tween/tween_paths.h"
#include "platform/lua/lua_ref.h"
#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/math/rotation.h"
#include "platform/render/shader_properties.h"
#include "platform/scene/object.h"

namespace stage {

class Component;
class KnDescr;
class MeshFilter;
class RectTransform;
class Renderer;
class Sprite;
class SpriteRenderer;
class Transform;

/// A callback of a tween. Calling holds it, so that the callback may cancel or replace its own tween meanwhile.
template <class Signature>
class KnCallback;

template <class R, class... Args>
class KnCallback<R(Args...)> {
public:
    KnCallback() = default;
    KnCallback(std::nullptr_t) {}
    KnCallback(std::function<R(Args...)> function)
        : _function(function ? std::make_shared<const std::function<R(Args...)>>(std::move(function)) : nullptr) {}

    explicit operator bool() const { return _function != nullptr; }
    void operator()(Args... args) const {
        const auto held = _function;
        (*held)(args...);
    }

private:
    std::shared_ptr<const std::function<R(Args...)>> _function;
};

/// The optional part of a tween: extra targets of a few kinds, and the callbacks.
class KnDescrOptional {
public:
    Ref<Transform> toTrans;
    Vec3 point{0};
    Vec3 axis{0};
    float lastVal = 0;
    Quat origRotation{1, 0, 0, 0};
    std::shared_ptr<KnBezierPath> path;
    std::shared_ptr<KnSpline> spline;
    std::shared_ptr<const Curve> animationCurve;
    std::shared_ptr<KnRect> knRect;
    KnCallback<void(float)> onUpdateFloat;
    KnCallback<void(float, float)> onUpdateFloatRatio;
    KnCallback<void(float, const std::any&)> onUpdateFloatObject;
    KnCallback<void(Vec2)> onUpdateVector2;
    KnCallback<void(Vec3)> onUpdateVector3;
    KnCallback<void(Vec3, const std::any&)> onUpdateVector3Object;
    KnCallback<void(Color)> onUpdateColor;
    KnCallback<void(Color, const std::any&)> onUpdateColorObject;
    KnCallback<void()> onComplete;
    KnCallback<void(const std::any&)> onCompleteObject;
    LuaFunction onCompleteLua;
    /// An opaque value; the Lua completion receives it when it holds a LuaRef, a number, a bool or a string.
    std::any onCompleteParam;
    LuaTable luaParam;
    std::any onUpdateParam;

    /// Clears the curve, the callbacks and their parameters (releasing Lua references), and `point`. The other
    /// fields are set by the kinds that use them.
    void reset();
    void callOnUpdate(float val, float ratioPassed);
};

/// One tween of the pool of `Kinetra`: what is animated, from where to where, how long, with which ease and loop,
/// and whom it tells when done. Setters return the record, to be chained. Main thread only.
///
/// The record is pooled: keep its `id`, never the reference, past the call that started it.
class KnDescr {
public:
    using Routine = void (*)(KnDescr&);
    using EaseRoutine = Vec3 (*)(KnDescr&);

    bool toggle = false;
    bool hasInitiliazed = false;
    bool hasExtraOnCompletes = false;
    bool onCompleteOnRepeat = false;
    float ratioPassed = 0;
    float passed = 0;
    float delay = 0;
    float time = 0;
    uint32_t _id = 0;
    int32_t loopCount = 0;
    uint32_t counter = 0xFFFFFFFF;
    float direction = 0;
    float directionLast = 0;
    float overshoot = 0;
    float period = 0;
    Vec3 fromInternal{0};
    Vec3 toInternal{0};
    Vec3 diff{0};
    TweenAction type = TweenAction::MOVE_X;
    KinetraType easeType = KinetraType::notUsed;
    KinetraType loopType = KinetraType::notUsed;
    bool hasUpdateCallback = false;
    EaseRoutine easeMethod = nullptr;
    Routine _easeInternal = nullptr;
    Routine _initInternal = nullptr;
    Ref<Transform> trans;
    Ref<RectTransform> rectTransform;
    Ref<SpriteRenderer> spriteRen;
    /// The widgets found by the canvas kinds, as components implementing the interfaces of tween_targets.h.
    Ref<Component> uiText;
    Ref<Component> uiImage;
    Ref<Component> rawImage;
    std::vector<std::shared_ptr<Sprite>> sprites;
    /// A graphic of the canvas (TweenPaint).
    Ref<Component> graphic;

    /// What the kinds with an argument keep: one set a record, reused by each tween that it carries.
    struct Capture {
        /// The renderer, sprite renderer, graphic, mesh filter, image or rectangle given to the setter.
        Ref<Component> target;
        int propertyId = 0;
        PropertyBlock mpb;
        Color col;
    } capture;

    /// Scratch of the record being stepped: its eased value, its x and its signed time step.
    static inline float val = 0;
    static inline float dt = 0;
    static inline Vec3 newVect{0};

    KnDescr();
    KnDescr(const KnDescr&) = delete;
    KnDescr& operator=(const KnDescr&) = delete;
    virtual ~KnDescr() = default;

    KnDescr& reset();
    KnDescr& setId(uint32_t id, uint32_t global_counter);
    /// Slot and start count: positive while the tween runs, negative once the record is free.
    int id() const { return static_cast<int>(_id | counter << 16); }
    int uniqueId() const { return id(); }
    KnDescrOptional& optional() { return *_optional; }
    const KnDescrOptional& optional() const { return *_optional; }
    Vec3& from() { return fromInternal; }
    Vec3& to() { return toInternal; }
    const Vec3& from() const { return fromInternal; }
    const Vec3& to() const { return toInternal; }
    Routine initInternal() const { return _initInternal; }
    Routine easeInternal() const { return _easeInternal; }
    virtual std::string ToString() const;

    KnDescr& setDelay(float value);
    KnDescr& pause();
    KnDescr& resume();
    KnDescr& setHasInitialized(bool has);

    /// 1 to 34 select their curves; every other value is linear.
    KnDescr& setEase(KinetraType ease);
    KnDescr& setEase(std::shared_ptr<const Curve> easeCurve);
    KnDescr& setEaseLinear();
    KnDescr& setEaseOutQuad();
    KnDescr& setEaseInQuad();
    KnDescr& setEaseInOutQuad();
    KnDescr& setEaseInCubic();
    KnDescr& setEaseOutCubic();
    KnDescr& setEaseInOutCubic();
    KnDescr& setEaseInQuart();
    KnDescr& setEaseOutQuart();
    KnDescr& setEaseInOutQuart();
    KnDescr& setEaseInQuint();
    KnDescr& setEaseOutQuint();
    KnDescr& setEaseInOutQuint();
    KnDescr& setEaseInSine();
    KnDescr& setEaseOutSine();
    KnDescr& setEaseInOutSine();
    KnDescr& setEaseInExpo();
    KnDescr& setEaseOutExpo();
    KnDescr& setEaseInOutExpo();
    KnDescr& setEaseInCirc();
    KnDescr& setEaseOutCirc();
    KnDescr& setEaseInOutCirc();
    KnDescr& setEaseInBounce();
    KnDescr& setEaseOutBounce();
    KnDescr& setEaseInOutBounce();
    KnDescr& setEaseInBack();
    KnDescr& setEaseOutBack();
    KnDescr& setEaseInOutBack();
    KnDescr& setEaseInElastic();
    KnDescr& setEaseOutElastic();
    KnDescr& setEaseInOutElastic();
    KnDescr& setEaseSpring();
    /// Curve eases on the engine's punch and shake curves; `to`.x becomes `from`.x + `to`.x.
    KnDescr& setEasePunch();
    KnDescr& setEaseShake();

    /// Any value: other than `once` and `pingPong`, it loops like `clamp`.
    KnDescr& setLoopType(KinetraType value);
    /// Turns a loop count of 0 into endless.
    KnDescr& setLoopPingPong();
    KnDescr& setRepeat(int repeat);
    KnDescr& setOnCompleteOnRepeat(bool isOn);

    /// With a live target, captures the start from it first, then overrides it.
    KnDescr& setFrom(const Vec3& value);
    /// Once started, also works out the change again.
    KnDescr& setTo(const Vec3& value);
    KnDescr& setTo(Transform* value);
    KnDescr& setFromColor(const Color& col);
    KnDescr& setPoint(const Vec3& value);
    KnDescr& setAxis(const Vec3& value);
    KnDescr& setRect(std::shared_ptr<KnRect> rect);
    KnDescr& setRect(RectTransform* rect);
    KnDescr& setSprites(std::vector<std::shared_ptr<Sprite>> list);
    KnDescr& setAudio(std::any audio);
    KnDescr& setPath(std::shared_ptr<KnBezierPath> value);

    /// Each sets its own form; none clears another. Of the completions only the first set runs: native, native with
    /// its parameter, then Lua.
    KnDescr& setOnComplete(std::function<void()> onComplete);
    KnDescr& setOnComplete(std::function<void(const std::any&)> onComplete);
    /// An empty parameter keeps one set before.
    KnDescr& setOnComplete(std::function<void(const std::any&)> onComplete, std::any onCompleteParam);
    KnDescr& setOnComplete(LuaFunction onComplete);
    KnDescr& setOnComplete(LuaFunction onComplete, LuaTable luaObj);
    KnDescr& setOnUpdate(std::function<void(float)> onUpdate);
    KnDescr& setOnUpdateRatio(std::function<void(float, float)> onUpdate);
    KnDescr& setOnUpdateVector2(std::function<void(Vec2)> onUpdate);
    KnDescr& setOnUpdateVector3(std::function<void(Vec3)> onUpdate);
    KnDescr& setOnUpdateColor(std::function<void(Color)> onUpdate);
    KnDescr& setOnUpdateColor(std::function<void(Color, const std::any&)> onUpdate);
    KnDescr& setOnUpdate(std::function<void(float, const std::any&)> onUpdate, std::any onUpdateParam);

    // The kinds (kn_kinds.cpp): each sets `type` and its two routines.
    KnDescr& setMoveX();
    KnDescr& setMoveY();
    KnDescr& setMoveZ();
    KnDescr& setMoveLocalX();
    KnDescr& setMoveLocalY();
    KnDescr& setMoveLocalZ();
    KnDescr& setMoveCurved();
    KnDescr& setMoveCurvedLocal();
    KnDescr& setMoveSpline();
    KnDescr& setMoveSplineLocal();
    KnDescr& setScaleX();
    KnDescr& setScaleY();
    KnDescr& setScaleZ();
    KnDescr& setRotateX();
    KnDescr& setRotateY();
    KnDescr& setRotateZ();
    KnDescr& setRotateAround();
    KnDescr& setRotateAroundLocal();
    KnDescr& setCanvasRotateAround();
    KnDescr& setCanvasRotateAroundLocal();
    KnDescr& setCanvasPlaySprite();
    KnDescr& setAlpha(Renderer* renderer, std::string_view propertyName);
    KnDescr& setAlpha(SpriteRenderer* sprite);
    /// `uiGraphic` is a graphic of the canvas (TweenPaint).
    KnDescr& setAlpha(Component* uiGraphic);
    KnDescr& setCanvasAlpha();
    KnDescr& setCanvasGroupAlpha();
    KnDescr& setAlphaVertex(MeshFilter* filter);
    KnDescr& setColor(Renderer* renderer, std::string_view propertyName);
    KnDescr& setColor(SpriteRenderer* sprite);
    KnDescr& setColor(Component* uiGraphic);
    KnDescr& setCallbackColor();
    KnDescr& setTextColor();
    KnDescr& setCanvasColor();
    KnDescr& setCanvasMoveX();
    KnDescr& setCanvasMoveY();
    KnDescr& setCanvasMoveZ();
    KnDescr& setCallback();
    KnDescr& setMove();
    KnDescr& setMoveLocal();
    KnDescr& setMoveToTransform();
    KnDescr& setRotate();
    KnDescr& setRotateLocal();
    KnDescr& setScale();
    KnDescr& setValue3();
    KnDescr& setGUIMove();
    KnDescr& setGUIMoveMargin();
    KnDescr& setGUIScale();
    KnDescr& setGUIAlpha();
    KnDescr& setGUIRotate();
    KnDescr& setDelayedSound();
    KnDescr& setCanvasMove();
    KnDescr& setCanvasScale();
    KnDescr& setCanvasSizeDelta();
    /// `image` implements ITweenImage.
    KnDescr& setFillAmount(Component* image);
    KnDescr& setRectTransformHeight(RectTransform* rect);
    KnDescr& setRectTransformWidth(RectTransform* rect);

    /// One step by the engine's frame delta; true when the tween has finished. Throws what its routines throw.
    bool updateInternal();
    void callOnCompletes();
    void init();

    /// Plays the clip of a delayed-sound tween at a world position; set by the audio layer. Without it the clip is
    /// not played.
    static inline std::function<void(const std::any& clip, Vec3 position, float volume)> playClipAt;

    /// The tween colour at eased value `value`: the colour kinds' start and end blended linearly.
    static Color tweenColor(const KnDescr& tween, float value);

private:
    KnDescr& _SetEase(KinetraType ease, EaseRoutine routine);
    KnDescr& _SetKind(TweenAction kind);
    KnDescr& _SetKind(TweenAction kind, Routine init, Routine update, Component* target);
    KnDescr& _SetBlockKind(TweenAction kind, Routine init, Routine update, Renderer* renderer,
                           std::string_view propertyName);
    KnDescr& _SetCurveEase(std::shared_ptr<const Curve> curve);

    std::unique_ptr<KnDescrOptional> _optional;
};

}  // namespace stage
