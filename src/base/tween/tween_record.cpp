/*
 * Advances one tween step by step: waits out its delay, moves the passed time forward or back,
 * applies the ease, reports to update callbacks and decides whether the tween goes on, repeats or
 * is finished. Chained setters fill the record beforehand, choosing an ease routine from a table
 * or an animation curve and storing callbacks in a side structure. Initialization runs on the
 * first active update, or sooner when a start value is set, and derives the difference between
 * start and end. A record can be reset and used again, with a counter telling one use from the
 * next across callbacks.
 */
#include "base/tween/tween_record.h"

#include <cfloat>
#include <cmath>

#include "base/tween/tween_engine.h"
#include "platform/lua/lua_call.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/transform.h"
#include "platform/util/format.h"

namespace stage {
namespace {

// The smallest positive float that the processor keeps: denormals may be flushed to zero.
float Epsilon() {
    // volatile keeps the compiler from working out the product in advance, when the processor's
    // flush mode would not show. If denormals are flushed the product is 0 and the smallest normal
    // float is returned, so the result is above zero either way.
    volatile float denormal = FLT_TRUE_MIN;
    return denormal * 1.0f > 0 ? FLT_TRUE_MIN : FLT_MIN;
}

Vec3 EaseLinear(KnDescr& t) {
    return CurveLib::easeLinear(t.fromInternal, t.diff, t.ratioPassed);
}

// Kind is fixed at compile time, which gives each ease a plain function pointer for the table. The
// result scales diff, so diff must be up to date with both end values.
template <KinetraType Kind>
Vec3 EaseOn(KnDescr& t) {
    return t.fromInternal + t.diff * CurveLib::Ratio(Kind, t.ratioPassed, t.overshoot);
}

// The elastic curves take both end values themselves, so unlike the other routines this one does
// not read diff.
template <Vec3 (*Elastic)(const Vec3&, const Vec3&, float, float, float)>
Vec3 EaseElastic(KnDescr& t) {
    return Elastic(t.fromInternal, t.toInternal, t.ratioPassed, t.overshoot, t.period);
}

Vec3 TweenOnCurve(KnDescr& t) {
    const auto& curve = t.optional().animationCurve;
    // Without a curve this is a linear ease. A curve value of 0.5 on a start of 2 and a diff of 8
    // gives 6.
    return t.fromInternal + t.diff * (curve ? curve->Evaluate(t.ratioPassed) : t.ratioPassed);
}

// Pushes a completion's parameter as Lua sees it; nil for a value that Lua cannot hold.
void PushParam(lua_State* L, const std::any& value) {
    // The pointer form of any_cast gives null on a mismatch instead of throwing, and it matches
    // exact types: a std::string is pushed as text, while a const char* or a long ends as nil.
    if (const auto* ref = std::any_cast<LuaRef>(&value))
        ref->Push(L);
    else if (const auto* number = std::any_cast<double>(&value))
        lua_pushnumber(L, *number);
    else if (const auto* single = std::any_cast<float>(&value))
        lua_pushnumber(L, *single);
    else if (const auto* integer = std::any_cast<int>(&value))
        lua_pushinteger(L, *integer);
    else if (const auto* flag = std::any_cast<bool>(&value))
        lua_pushboolean(L, *flag);
    else if (const auto* text = std::any_cast<std::string>(&value))
        lua_pushlstring(L, text->data(), text->size());
    else
        lua_pushnil(L);
}

// Gives a std::any its own type for choosing the LuaValue specialization below. It does not own
// the value, which must outlive the call.
struct AnyParam {
    const std::any* value;
};

}  // namespace

template <>
struct LuaValue<AnyParam> {
    static void Push(lua_State* L, const AnyParam& param) { PushParam(L, *param.value); }
};

// Clearing a callback also destroys what it captured, so a reset record does not keep those
// objects alive.
void KnDescrOptional::reset() {
    animationCurve.reset();
    onUpdateFloat = nullptr;
    onUpdateFloatRatio = nullptr;
    onUpdateFloatObject = nullptr;
    onUpdateVector2 = nullptr;
    onUpdateVector3 = nullptr;
    onUpdateVector3Object = nullptr;
    onUpdateColor = nullptr;
    onUpdateColorObject = nullptr;
    onComplete = nullptr;
    onCompleteObject = nullptr;
    onCompleteLua.Reset();
    onCompleteParam.reset();
    luaParam.Reset();
    onUpdateParam.reset();
    point = Vec3(0);
}

// The plain float callback runs whenever it is set. Of the others only the first one found in the
// chain runs, so a ratio callback hides a vector one. The colour callbacks are not called from
// here.
void KnDescrOptional::callOnUpdate(float value, float ratio) {
    if (onUpdateFloat) onUpdateFloat(value);
    if (onUpdateFloatRatio)
        onUpdateFloatRatio(value, ratio);
    else if (onUpdateFloatObject)
        onUpdateFloatObject(value, std::any(onUpdateParam));
    else if (onUpdateVector3Object)
        onUpdateVector3Object(KnDescr::newVect, std::any(onUpdateParam));
    else if (onUpdateVector3)
        onUpdateVector3(KnDescr::newVect);
    else if (onUpdateVector2)
        onUpdateVector2(Vec2(KnDescr::newVect));
}

// The side structure is created once and reset works on it in place, so the setters can use it
// without a null check.
KnDescr::KnDescr() : _optional(std::make_unique<KnDescrOptional>()) {}

// Readies the record for another use. With loop type once and a count of 0 it plays a single pass.
// toggle returns to true, so it cannot show by itself that a record was reused; the counter does
// that.
KnDescr& KnDescr::reset() {
    toggle = true;
    hasInitiliazed = hasExtraOnCompletes = onCompleteOnRepeat = hasUpdateCallback = false;
    trans = nullptr;
    spriteRen = nullptr;
    passed = delay = 0;
    easeType = KinetraType::linear;
    loopType = KinetraType::once;
    loopCount = 0;
    direction = directionLast = overshoot = 1;
    period = 0.3f;
    easeMethod = EaseLinear;
    fromInternal = toInternal = Vec3(0);
    _optional->reset();
    return *this;
}

KnDescr& KnDescr::setId(uint32_t id, uint32_t global_counter) {
    // updateInternal compares the counter before and after the callbacks, so each use of a record
    // needs a counter value different from the last.
    _id = id;
    counter = global_counter;
    return *this;
}

std::string KnDescr::ToString() const {
    const auto vec = [](const Vec3& v) { return Format("({0:F1}, {1:F1}, {2:F1})", v.x, v.y, v.z); };
    // A null target, as after reset, is replaced by a fixed text, so a record without a node can
    // still be printed.
    Transform* target = trans.Get();
    std::string text = target ? "name:" + target->node()->name() : "sceneNode:null";
    text += Format(" toggle:{0} passed:{1} time:{2} delay:{3} direction:{4}", toggle, passed, time, delay, direction);
    text += " from:" + vec(fromInternal) + " to:" + vec(toInternal) + " diff:" + vec(diff);
    text += Format(" type:{0} ease:{1} useEstimatedTime:{2} id:{3} hasInitiliazed:{4}", EnumName(type),
                   EnumName(easeType), false, id(), hasInitiliazed);
    return text;
}

// updateInternal counts the delay down and does not carry over the excess. With 0.5 and steps of
// 0.2, three updates are spent waiting and the fourth is the first to move the tween.
KnDescr& KnDescr::setDelay(float value) {
    delay = value;
    return *this;
}

KnDescr& KnDescr::pause() {
    // A second pause must not store the 0 as the last direction, or resume would leave the tween
    // stopped.
    if (direction != 0) {
        directionLast = direction;
        direction = 0;
    }
    return *this;
}

// Restores the sign as well, so a ping-pong tween paused on its way back goes on backwards from
// the same passed time.
KnDescr& KnDescr::resume() {
    direction = directionLast;
    return *this;
}

// Passing false makes the next active update run init again, which derives diff anew.
KnDescr& KnDescr::setHasInitialized(bool has) {
    hasInitiliazed = has;
    return *this;
}

KnDescr& KnDescr::_SetEase(KinetraType ease, EaseRoutine routine) {
    easeType = ease;
    easeMethod = routine;
    return *this;
}

namespace {

using T = KinetraType;

// The ease routine of each kind 0 to 32 and its setter; the curve kinds and the rest are handled by setEase.
struct EaseEntry {
    KnDescr::EaseRoutine routine;
};

// Rows are found by the numeric value of the kind, so their order must follow the enum. Row 0 only
// fills the place before the first kind that setEase looks up.
constexpr EaseEntry EASES[] = {
    {EaseLinear},
    {EaseLinear},
    {EaseOn<T::easeOutQuad>},
    {EaseOn<T::easeInQuad>},
    {EaseOn<T::easeInOutQuad>},
    {EaseOn<T::easeInCubic>},
    {EaseOn<T::easeOutCubic>},
    {EaseOn<T::easeInOutCubic>},
    {EaseOn<T::easeInQuart>},
    {EaseOn<T::easeOutQuart>},
    {EaseOn<T::easeInOutQuart>},
    {EaseOn<T::easeInQuint>},
    {EaseOn<T::easeOutQuint>},
    {EaseOn<T::easeInOutQuint>},
    {EaseOn<T::easeInSine>},
    {EaseOn<T::easeOutSine>},
    {EaseOn<T::easeInOutSine>},
    {EaseOn<T::easeInExpo>},
    {EaseOn<T::easeOutExpo>},
    {EaseOn<T::easeInOutExpo>},
    {EaseOn<T::easeInCirc>},
    {EaseOn<T::easeOutCirc>},
    {EaseOn<T::easeInOutCirc>},
    {EaseOn<T::easeInBounce>},
    {EaseOn<T::easeOutBounce>},
    {EaseOn<T::easeInOutBounce>},
    {EaseOn<T::easeInBack>},
    {EaseOn<T::easeOutBack>},
    {EaseOn<T::easeInOutBack>},
    {EaseElastic<&CurveLib::easeInElastic>},
    {EaseElastic<&CurveLib::easeOutElastic>},
    {EaseElastic<&CurveLib::easeInOutElastic>},
    {EaseOn<T::easeSpring>},
};
// Covers the highest index setEase uses, 32. It checks the number of rows, not their order.
static_assert(std::size(EASES) == 33);

}  // namespace

KnDescr& KnDescr::setEase(KinetraType ease) {
    const int value = static_cast<int>(ease);
    // Shake and punch run on curves and have no row in the table, so they are taken out before the
    // range check.
    if (ease == T::easeShake) return setEaseShake();
    if (ease == T::punch) return setEasePunch();
    // setEaseLinear calls back into this method, so the value of linear must itself lie in 1 to 32
    // or the two would call each other without end.
    if (value < 1 || value > 32) return setEaseLinear();
    return _SetEase(ease, EASES[value].routine);
}

KnDescr& KnDescr::setEase(std::shared_ptr<const Curve> easeCurve) {
    easeType = T::animationCurve;
    return _SetCurveEase(std::move(easeCurve));
}

// Shared ownership keeps the curve alive while the record holds it. A null curve is accepted and
// eases linearly.
KnDescr& KnDescr::_SetCurveEase(std::shared_ptr<const Curve> curve) {
    _optional->animationCurve = std::move(curve);
    easeMethod = TweenOnCurve;
    return *this;
}

// clang-format off
KnDescr& KnDescr::setEaseLinear() { return setEase(T::linear); }
KnDescr& KnDescr::setEaseOutQuad() { return setEase(T::easeOutQuad); }
KnDescr& KnDescr::setEaseInQuad() { return setEase(T::easeInQuad); }
KnDescr& KnDescr::setEaseInOutQuad() { return setEase(T::easeInOutQuad); }
KnDescr& KnDescr::setEaseInCubic() { return setEase(T::easeInCubic); }
KnDescr& KnDescr::setEaseOutCubic() { return setEase(T::easeOutCubic); }
KnDescr& KnDescr::setEaseInOutCubic() { return setEase(T::easeInOutCubic); }
KnDescr& KnDescr::setEaseInQuart() { return setEase(T::easeInQuart); }
KnDescr& KnDescr::setEaseOutQuart() { return setEase(T::easeOutQuart); }
KnDescr& KnDescr::setEaseInOutQuart() { return setEase(T::easeInOutQuart); }
KnDescr& KnDescr::setEaseInQuint() { return setEase(T::easeInQuint); }
KnDescr& KnDescr::setEaseOutQuint() { return setEase(T::easeOutQuint); }
KnDescr& KnDescr::setEaseInOutQuint() { return setEase(T::easeInOutQuint); }
KnDescr& KnDescr::setEaseInSine() { return setEase(T::easeInSine); }
KnDescr& KnDescr::setEaseOutSine() { return setEase(T::easeOutSine); }
KnDescr& KnDescr::setEaseInOutSine() { return setEase(T::easeInOutSine); }
KnDescr& KnDescr::setEaseInExpo() { return setEase(T::easeInExpo); }
KnDescr& KnDescr::setEaseOutExpo() { return setEase(T::easeOutExpo); }
KnDescr& KnDescr::setEaseInOutExpo() { return setEase(T::easeInOutExpo); }
KnDescr& KnDescr::setEaseInCirc() { return setEase(T::easeInCirc); }
KnDescr& KnDescr::setEaseOutCirc() { return setEase(T::easeOutCirc); }
KnDescr& KnDescr::setEaseInOutCirc() { return setEase(T::easeInOutCirc); }
KnDescr& KnDescr::setEaseInBounce() { return setEase(T::easeInBounce); }
KnDescr& KnDescr::setEaseOutBounce() { return setEase(T::easeOutBounce); }
KnDescr& KnDescr::setEaseInOutBounce() { return setEase(T::easeInOutBounce); }
KnDescr& KnDescr::setEaseInBack() { return setEase(T::easeInBack); }
KnDescr& KnDescr::setEaseOutBack() { return setEase(T::easeOutBack); }
KnDescr& KnDescr::setEaseInOutBack() { return setEase(T::easeInOutBack); }
KnDescr& KnDescr::setEaseInElastic() { return setEase(T::easeInElastic); }
KnDescr& KnDescr::setEaseOutElastic() { return setEase(T::easeOutElastic); }
KnDescr& KnDescr::setEaseInOutElastic() { return setEase(T::easeInOutElastic); }
KnDescr& KnDescr::setEaseSpring() { return setEase(T::easeSpring); }
// clang-format on

KnDescr& KnDescr::setEasePunch() {
    // Treats the end x as an offset from the start x, read at the time of the call: a start of 2
    // and an end of 3 become an end of 5. Set both values first; a second call would add the start
    // again.
    toInternal.x = fromInternal.x + toInternal.x;
    return _SetCurveEase(Kinetra::punch());
}

// Takes the end x as an offset in the same way as setEasePunch.
KnDescr& KnDescr::setEaseShake() {
    toInternal.x = fromInternal.x + toInternal.x;
    return _SetCurveEase(Kinetra::shake());
}

KnDescr& KnDescr::setLoopType(KinetraType value) {
    loopType = value;
    return *this;
}

KnDescr& KnDescr::setLoopPingPong() {
    loopType = T::pingPong;
    // A negative count is never reached down to 0, so ping-pong without a given count runs until
    // it is stopped. A count set earlier by setRepeat is kept.
    if (loopCount == 0) loopCount = -1;
    return *this;
}

KnDescr& KnDescr::setRepeat(int repeat) {
    loopCount = repeat;
    // Loop type once ends after the first pass whatever the count is, so it has to give way here.
    // A ping-pong type chosen earlier stays.
    if ((repeat > 1 || repeat < 0) && loopType == T::once) loopType = T::clamp;
    // Reads the action type, which must therefore be set before this call. Such tweens then run
    // their completion after every pass.
    if (type == TweenAction::CALLBACK || type == TweenAction::CALLBACK_COLOR) onCompleteOnRepeat = true;
    return *this;
}

// setRepeat can turn this on by itself, so a call with false has to come after it.
KnDescr& KnDescr::setOnCompleteOnRepeat(bool isOn) {
    onCompleteOnRepeat = isOn;
    return *this;
}

KnDescr& KnDescr::setFrom(const Vec3& value) {
    // init may run a routine that changes the start value, so it goes first. It also marks the
    // record as initialized, which keeps the next update from running it again over the value
    // given here.
    if (trans) init();
    fromInternal = value;
    diff = toInternal - fromInternal;
    return *this;
}

KnDescr& KnDescr::setTo(const Vec3& value) {
    toInternal = value;
    // Before initialization diff can stay as it is, because init derives it from the end value.
    if (hasInitiliazed) diff = toInternal - fromInternal;
    return *this;
}

KnDescr& KnDescr::setTo(Transform* value) {
    _optional->toTrans = value;
    return *this;
}

// Packs a colour into the vectors: alpha goes in the start's y, red, green and blue in axis. The
// diff of 1 in x lets the eased x run from 0 to 1 as a blend factor.
KnDescr& KnDescr::setFromColor(const Color& col) {
    fromInternal = Vec3(0, col.a, 0);
    diff = Vec3(1, 0, 0);
    _optional->axis = Vec3(col.r, col.g, col.b);
    return *this;
}

Color KnDescr::tweenColor(const KnDescr& tween, float value) {
    // Blends from axis to point, so the target colour must be in point. A red of 0.2 going to 1.0
    // gives 0.6 at value 0.5. The value is not clamped, so one above 1 goes past the target.
    const Vec3 rgb = tween._optional->axis + (tween._optional->point - tween._optional->axis) * value;
    return {rgb.x, rgb.y, rgb.z, tween.fromInternal.y + (tween.toInternal.y - tween.fromInternal.y) * value};
}

// std::move on a const reference copies, so the vectors are copied while the arguments taken by
// value are moved in.
#define STAGE_KN_SETTER(Name, Type, Field, Target) \
    KnDescr& KnDescr::Name(Type value) {           \
        Target = std::move(value);                 \
        return *this;                              \
    }
// setAudio writes to the same slot as the completion parameter, so whichever is set later replaces
// the other.
STAGE_KN_SETTER(setPoint, const Vec3&, point, _optional->point)
STAGE_KN_SETTER(setAxis, const Vec3&, axis, _optional->axis)
STAGE_KN_SETTER(setRect, std::shared_ptr<KnRect>, knRect, _optional->knRect)
STAGE_KN_SETTER(setSprites, std::vector<std::shared_ptr<Sprite>>, sprites, sprites)
STAGE_KN_SETTER(setAudio, std::any, onCompleteParam, _optional->onCompleteParam)
STAGE_KN_SETTER(setPath, std::shared_ptr<KnBezierPath>, path, _optional->path)
#undef STAGE_KN_SETTER

KnDescr& KnDescr::setRect(RectTransform* rect) {
    rectTransform = rect;
    return *this;
}

// The three kinds of completion have separate slots, and callOnCompletes runs one of them: this
// one before the one with a parameter, and Lua last.
KnDescr& KnDescr::setOnComplete(std::function<void()> onComplete) {
    _optional->onComplete = std::move(onComplete);
    hasExtraOnCompletes = true;
    return *this;
}

KnDescr& KnDescr::setOnComplete(std::function<void(const std::any&)> onComplete) {
    _optional->onCompleteObject = std::move(onComplete);
    hasExtraOnCompletes = true;
    return *this;
}

KnDescr& KnDescr::setOnComplete(std::function<void(const std::any&)> onComplete, std::any onCompleteParam) {
    // An empty parameter leaves the stored one in place, such as one given through setAudio.
    if (onCompleteParam.has_value()) _optional->onCompleteParam = std::move(onCompleteParam);
    return setOnComplete(std::move(onComplete));
}

KnDescr& KnDescr::setOnComplete(LuaFunction onComplete) {
    _optional->onCompleteLua = std::move(onComplete);
    hasExtraOnCompletes = true;
    return *this;
}

KnDescr& KnDescr::setOnComplete(LuaFunction onComplete, LuaTable luaObj) {
    _optional->luaParam = std::move(luaObj);
    return setOnComplete(std::move(onComplete));
}

// updateInternal skips callOnUpdate unless hasUpdateCallback is set, so storing the function alone
// would not be enough.
#define STAGE_KN_ON_UPDATE(Name, Signature, Field)              \
    KnDescr& KnDescr::Name(std::function<Signature> onUpdate) { \
        _optional->Field = std::move(onUpdate);                 \
        hasUpdateCallback = true;                               \
        return *this;                                           \
    }
STAGE_KN_ON_UPDATE(setOnUpdate, void(float), onUpdateFloat)
STAGE_KN_ON_UPDATE(setOnUpdateRatio, void(float, float), onUpdateFloatRatio)
STAGE_KN_ON_UPDATE(setOnUpdateVector2, void(Vec2), onUpdateVector2)
STAGE_KN_ON_UPDATE(setOnUpdateVector3, void(Vec3), onUpdateVector3)
STAGE_KN_ON_UPDATE(setOnUpdateColor, void(Color), onUpdateColor)
STAGE_KN_ON_UPDATE(setOnUpdateColor, void(Color, const std::any&), onUpdateColorObject)
#undef STAGE_KN_ON_UPDATE

KnDescr& KnDescr::setOnUpdate(std::function<void(float, const std::any&)> onUpdate, std::any onUpdateParam) {
    _optional->onUpdateFloatObject = std::move(onUpdate);
    hasUpdateCallback = true;
    // An empty argument keeps the parameter of an earlier call.
    if (onUpdateParam.has_value()) _optional->onUpdateParam = std::move(onUpdateParam);
    return *this;
}

void KnDescr::init() {
    hasInitiliazed = true;
    // updateInternal divides by time, so zero, negative and NaN durations become a tiny positive
    // one. The first step of any length then reaches ratio 1.
    if (!(time > 0)) time = Epsilon();
    if (_initInternal) _initInternal(*this);
    // Comes last because the routine above may change either end value.
    diff = toInternal - fromInternal;
}

// Returns true when the tween is finished and false while it should be kept. The last pass returns
// true without running the completions here; only earlier passes can run them from this method.
bool KnDescr::updateInternal() {
    dt = Kinetra::dtActual();
    if (direction == 0 || delay > 0) {
        delay -= dt;
        return false;
    }
    // A tween whose target is gone counts as finished, before anything tries to use the target.
    if (!trans) return true;
    if (!hasInitiliazed) init();
    const uint32_t startCounter = counter;
    dt *= direction;
    // Cuts off any excess so that the ease sees the exact end. With time 0.5, passed 0.45 and a
    // step of 0.1, passed becomes 0.5 and the ratio 1. A negative direction stops at 0 in the same
    // way.
    passed = std::clamp(passed + dt, 0.f, time);
    ratioPassed = passed / time;
    if (_easeInternal) _easeInternal(*this);
    // Has to follow the ease step, so that callbacks see the values of this update and not those
    // of the one before.
    if (hasUpdateCallback) _optional->callOnUpdate(val, ratioPassed);
    // A callback that cancelled this tween, or replaced it in this record, leaves the new one alone.
    if (!toggle || counter != startCounter) return false;
    // The end depends on the direction: a tween running backwards is done at 0, where a forward
    // one starts.
    const bool ended = direction > 0 ? passed >= time : passed <= 0;
    if (!ended) return false;
    // A count of 3 goes to 2, 1 and 0 and so gives three passes. For ping-pong the way there and
    // the way back are counted as separate passes.
    --loopCount;
    if (loopType == T::pingPong)
        direction = -direction;
    else
        passed = Epsilon();
    if (loopCount == 0 || loopType == T::once) return true;
    // Reached only when another pass follows, after direction or passed time has been set for it.
    // The callback therefore sees the record ready for the next pass.
    if (onCompleteOnRepeat && hasExtraOnCompletes) callOnCompletes();
    return false;
}

void KnDescr::callOnCompletes() {
    if (type == TweenAction::GUI_ROTATE && _optional->knRect) _optional->knRect->rotateFinished = true;
    // A delayed sound takes its clip from the completion parameter, and nothing is played if that
    // is empty. The completion below still runs.
    if (type == TweenAction::DELAYED_SOUND && playClipAt && _optional->onCompleteParam.has_value()) {
        playClipAt(_optional->onCompleteParam, toInternal, fromInternal.x);
    }
    // What a completion uses is copied first: it may start a tween that takes this very record.
    auto& opt = *_optional;
    if (opt.onComplete) {
        opt.onComplete();
    } else if (opt.onCompleteObject) {
        // Hands over a copy, so the argument stays valid if the callback resets this record and
        // clears the stored parameter.
        opt.onCompleteObject(std::any(opt.onCompleteParam));
    } else if (opt.onCompleteLua) {
        const LuaFunction function = opt.onCompleteLua;
        const LuaTable table = opt.luaParam;
        const std::any param = opt.onCompleteParam;
        // The parameter reaches Lua only together with a table, as the second argument. AnyParam
        // points at the local copy, which lives until the call is over.
        if (table && param.has_value())
            function.Call(table, AnyParam{&param});
        else if (table)
            function.Call(table);
        else
            function.Call();
    }
}

}  // namespace stage
