/*
 * Keeps a fixed pool of tween records in one shared state and steps them from a component on a
 * persistent node. A factory takes a slot with options(), gives the record its kind through a
 * setter and passes it to pushNewTween, which binds the target. From then on update() drives the
 * record: one pass steps the running slots and notes the ended ones, a second frees them and runs
 * their completions. Callbacks may start or cancel tweens during either pass, so ids are compared
 * again after foreign code has run.
 */
#include "base/tween/tween_engine.h"

#include <cmath>
#include <exception>
#include <vector>

#include "base/tween/tween_targets.h"
#include "platform/engine/clock.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/util/console.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"

namespace stage {
namespace {

// Counter of a record that is not live. The counter part that cancel() takes from a non-negative
// id is at most 0x7FFF, so it can never match this value.
constexpr uint32_t FREE_COUNTER = 0xFFFFFFFF;
// The counter sits above the 16 slot bits of an id. 32767 is the largest value that leaves the
// sign bit of a 32-bit int clear, which keeps live ids positive.
constexpr uint32_t MAX_COUNTER = 32767;

/// The per-frame hook of the tween node.
class KinetraDriver : public Component {
public:
    void Update() override { Kinetra::update(Clock::deltaTime()); }
};

struct State {
    // Each record has its own allocation and the pool is filled only once, so a reference handed
    // to a caller keeps pointing at the same slot.
    std::vector<std::unique_ptr<KnDescr>> tweens;
    std::vector<int> tweensFinished;
    std::vector<int> tweensFinishedIds;
    // Upper bound of the slots that update() and cancel(Node*) visit. options() raises it, and
    // update() lowers it to the highest slot it found running.
    int tweenMaxSearch = -1;
    int maxTweens = 400;
    int maxSequences = 100;
    int64_t frameRendered = -1;
    Ref<Node> tweenEmpty;
    float dtActual = 0;
    uint32_t global_counter = 0;
    int finishedCnt = 0;
    int maxTweenReached = 0;
    int startSearch = 0;
    /// Handed out when no slot or no target is there: never stepped, id -1.
    KnDescr inert;
    std::shared_ptr<const Curve> punch = std::make_shared<Curve>(std::vector<CurveKey>{{0, 0},
                                                                                       {0.112586f, 0.9976035f},
                                                                                       {0.3120486f, -0.1720615f},
                                                                                       {0.4316337f, 0.07030682f},
                                                                                       {0.5524869f, -0.03141804f},
                                                                                       {0.6549395f, 0.003909959f},
                                                                                       {0.770987f, -0.009817753f},
                                                                                       {0.8838775f, 0.001939224f},
                                                                                       {1, 0}});
    std::shared_ptr<const Curve> shake =
        std::make_shared<Curve>(std::vector<CurveKey>{{0, 0}, {0.25f, 1}, {0.75f, -1}, {1, 0}});
};

State& S() {
    return Immortal<State>();
}

// Called again by options() and tweenEmpty(), not just by init(), so that a node which has gone is
// replaced before the next tween relies on it.
void EnsureNode() {
    State& s = S();
    if (s.tweenEmpty) return;
    Node* node = Node::Create("~Kinetra");
    node->SurviveSceneLoads();
    node->AddComponent<KinetraDriver>();
    s.tweenEmpty = node;
}

// One record serves all failed requests, so it is reset each time to drop what an earlier caller
// configured on it.
KnDescr& Inert() {
    KnDescr& inert = S().inert;
    inert.reset();
    inert.toggle = false;
    inert.setId(0xFFFF, FREE_COUNTER);
    return inert;
}

bool IsInert(const KnDescr& tween) {
    return &tween == &S().inert;
}

void LogStepFailure(int id, TweenAction type, const std::exception& error) {
    Console::Err(Format("Kinetra - tween {0} ({1}) failed and was stopped: {2}", id, EnumName(type), error.what()));
}

// Marks a busy slot free; the next search starts there.
void Free(int i) {
    State& s = S();
    KnDescr& tween = *s.tweens[i];
    tween.toggle = false;
    tween.counter = FREE_COUNTER;
    // Freeing near the top of the searched range sends the next search back to 0, which keeps the
    // busy slots low. With tweenMaxSearch 10, freeing slot 4 gives 4, while freeing slot 9 gives
    // 0.
    s.startSearch = i + 1 >= s.tweenMaxSearch ? 0 : i;
}

// Drops what a freed tween held: callbacks, Lua references, targets.
void Release(KnDescr& tween) {
    tween.optional().reset();
    tween.trans = nullptr;
}

}  // namespace

void Kinetra::init() {
    init(S().maxTweens);
}
void Kinetra::init(int maxSimultaneousTweens) {
    init(maxSimultaneousTweens, S().maxSequences);
}

void Kinetra::init(int maxSimultaneousTweens, int maxSimultaneousSequences) {
    State& s = S();
    if (!s.tweens.empty()) return;
    s.maxTweens = std::max(maxSimultaneousTweens, 2);
    s.maxSequences = maxSimultaneousSequences;
    s.tweensFinished.assign(s.maxTweens, 0);
    s.tweensFinishedIds.assign(s.maxTweens, 0);
    s.tweens.reserve(s.maxTweens);
    for (int i = 0; i < s.maxTweens; ++i) s.tweens.push_back(std::make_unique<KnDescr>());
    EnsureNode();
}

Node* Kinetra::tweenEmpty() {
    init();
    EnsureNode();
    return S().tweenEmpty.Get();
}

float Kinetra::dtActual() {
    return S().dtActual;
}
const std::shared_ptr<const Curve>& Kinetra::punch() {
    return S().punch;
}
const std::shared_ptr<const Curve>& Kinetra::shake() {
    return S().shake;
}
int Kinetra::maxTweens() {
    return S().maxTweens;
}

int Kinetra::tweensRunning() {
    int running = 0;
    for (const auto& tween : S().tweens) running += tween->toggle;
    return running;
}

KnDescr& Kinetra::options() {
    init();
    EnsureNode();
    State& s = S();
    int i = s.startSearch;
    for (int j = 0;; ++j, ++i) {
        if (j >= s.maxTweens) {
            Console::Err(
                Format("Kinetra - You have run out of available spaces for tweening. To avoid this error "
                       "increase the number of spaces to available for tweening when you initialize the "
                       "Kinetra class ex: Kinetra.init( {0} );",
                       s.maxTweens * 2));
            return Inert();
        }
        // Wraps before the last slot, so that one is never handed out: with 400 slots the search
        // runs over 0 to 398. The count j, not i, ends a search that finds nothing.
        if (i >= s.maxTweens - 1) i = 0;
        if (!s.tweens[i]->toggle) break;
    }
    if (i + 1 > s.tweenMaxSearch) s.tweenMaxSearch = i + 1;
    s.startSearch = i + 1;
    KnDescr& tween = s.tweens[i]->reset();
    // Counter 0 is skipped, so that no live tween has the id 0.
    if (++s.global_counter > MAX_COUNTER) s.global_counter = 1;
    return tween.setId(static_cast<uint32_t>(i), s.global_counter);
}

KnDescr& Kinetra::pushNewTween(Node* node, const Vec3& to, float time, KnDescr& tween) {
    return pushNewTween(node ? node->transform() : nullptr, to, time, tween);
}

KnDescr& Kinetra::pushNewTween(Transform* transform, const Vec3& to, float time, KnDescr& tween) {
    init();
    if (IsInert(tween)) return tween;
    if (!transform) {
        // The caller has already taken a slot through options(), so it must be given back here or
        // it would stay busy without a target.
        removeTween(static_cast<int>(tween._id));
        return Inert();
    }
    tween.trans = transform;
    tween.rectTransform = dynamic_cast<RectTransform*>(transform);
    tween.time = time;
    tween.toInternal = to;
    // Written as a negation so that NaN is caught along with zero and negative times. Such a tween
    // is stepped at once, but it stays in its slot until update() sees it end. Setters chained on
    // the returned record come after this first step.
    if (!(time > 0)) {
        const int id = tween.id();
        try {
            tween.updateInternal();
        } catch (const std::exception& error) {
            LogStepFailure(id, tween.type, error);
            if (tween.id() == id) removeTween(static_cast<int>(tween._id));
            return Inert();
        }
    }
    return tween;
}

void Kinetra::removeTween(int i) {
    State& s = S();
    if (i < 0 || i >= static_cast<int>(s.tweens.size())) return;
    KnDescr& tween = *s.tweens[i];
    if (!tween.toggle) return;
    Free(i);
    Release(tween);
}

void Kinetra::update(float deltaTime) {
    State& s = S();
    if (s.frameRendered == Clock::frameCount()) return;
    init();
    s.dtActual = deltaTime;
    s.maxTweenReached = 0;
    s.finishedCnt = 0;
    // The bound is read again on each turn, so a tween started by a callback in a higher slot is
    // still stepped in this frame, while one put in a lower slot waits for the next.
    for (int i = 0; i <= s.tweenMaxSearch && i < s.maxTweens; ++i) {
        KnDescr& tween = *s.tweens[i];
        if (!tween.toggle) continue;
        s.maxTweenReached = i;
        const int id = tween.id();
        bool ended;
        try {
            ended = tween.updateInternal();
        } catch (const std::exception& error) {
            LogStepFailure(id, tween.type, error);
            if (tween.id() == id) removeTween(i);
            continue;
        }
        // A tween cancelled (and perhaps replaced) by its own callback is not this one any more.
        if (!ended || tween.id() != id || !tween.toggle) continue;
        s.tweensFinished[s.finishedCnt] = i;
        s.tweensFinishedIds[s.finishedCnt] = id;
        ++s.finishedCnt;
    }
    s.tweenMaxSearch = s.maxTweenReached;
    s.frameRendered = Clock::frameCount();

    for (int k = 0; k < s.finishedCnt; ++k) {
        const int i = s.tweensFinished[k];
        KnDescr& tween = *s.tweens[i];
        // Freeing a slot changes its counter and thereby its id, so a tween cancelled by an
        // earlier completion no longer matches here.
        if (tween.id() != s.tweensFinishedIds[k]) continue;
        const bool complete = tween.hasExtraOnCompletes && tween.trans;
        // Freed first, so that a completion may take the slot; its references go once the completion has run.
        Free(i);
        if (complete) {
            try {
                tween.callOnCompletes();
            } catch (const std::exception& error) {
                Console::Err(
                    Format("Kinetra - the completion of tween {0} failed: {1}", s.tweensFinishedIds[k], error.what()));
            }
        }
        // If the completion started a new tween in this slot, toggle is set again and the record's
        // contents belong to that tween.
        if (!tween.toggle) Release(tween);
    }
}

// Used for angles, to turn the short way. From 350 to 10 the distances are 340 to 10, 700 to -350
// and 20 to 370, so the result is 370. At exactly half a turn the shifted angle wins: from 10 to
// 190 gives -170.
float Kinetra::closestRot(float from, float to) {
    const float minus = to - 360, plus = to + 360;
    const float d = std::abs(from - to), dMinus = std::abs(from - minus), dPlus = std::abs(from - plus);
    if (d < dMinus && d < dPlus) return to;
    return dMinus < dPlus ? minus : plus;
}

void Kinetra::cancel(int uniqueId) {
    if (uniqueId < 0) return;
    init();
    // The low 16 bits are the slot and the rest is the counter: id 196613 is slot 5 with counter
    // 3. A reused slot has another counter, so an old id leaves the new tween alone.
    const int slot = uniqueId & 0xFFFF;
    const uint32_t counterPart = static_cast<uint32_t>(uniqueId) >> 16;
    State& s = S();
    if (slot >= s.maxTweens) return;
    if (s.tweens[slot]->counter == counterPart) removeTween(slot);
}

void Kinetra::cancel(Node* node) {
    init();
    if (!node) return;
    Transform* transform = node->transform();
    State& s = S();
    for (int i = 0; i <= s.tweenMaxSearch && i < s.maxTweens; ++i) {
        KnDescr& tween = *s.tweens[i];
        if (tween.toggle && tween.trans.Get() == transform) removeTween(i);
    }
}

namespace {

Transform* TransformOf(Component* component) {
    return component ? component->transform() : nullptr;
}

}  // namespace

KnDescr& Kinetra::alpha(Component* graphic, float to, float time) {
    Transform* target = TweenPaint::Of(graphic) ? TransformOf(graphic) : nullptr;
    // The slot is taken even without a valid target; pushNewTween then returns it and hands out
    // the inert record.
    KnDescr& tween = options();
    if (target) tween.setAlpha(graphic);
    return pushNewTween(target, Vec3(to, 0, 0), time, tween);
}

KnDescr& Kinetra::fillAmount(Component* image, float to, float time) {
    Transform* target = dynamic_cast<ITweenImage*>(image) ? TransformOf(image) : nullptr;
    KnDescr& tween = options();
    if (target) tween.setFillAmount(image);
    return pushNewTween(target, Vec3(to, 0, 0), time, tween);
}

KnDescr& Kinetra::alphaCanvas(Component* fader, float to, float time) {
    Transform* target = TweenFader::Of(fader) ? TransformOf(fader) : nullptr;
    return pushNewTween(target, Vec3(to, 0, 0), time, options().setCanvasGroupAlpha());
}

KnDescr& Kinetra::color(Component* graphic, const Color& to, float time) {
    Transform* target = TweenPaint::Of(graphic) ? TransformOf(graphic) : nullptr;
    KnDescr& tween = options();
    // The end colour is split: red, green and blue travel in the point, alpha in y of the end
    // vector. Its x is 1, the end of the ratio that the colour kind eases.
    if (target) tween.setColor(graphic).setPoint(Vec3(to.r, to.g, to.b));
    return pushNewTween(target, Vec3(1, to.a, 0), time, tween);
}

KnDescr& Kinetra::delayedCall(float delayTime, std::function<void()> callback) {
    KnDescr& tween = options().setCallback().setOnComplete(std::move(callback));
    return pushNewTween(tweenEmpty(), Vec3(0), delayTime, tween);
}

KnDescr& Kinetra::moveLocalX(Node* node, float to, float time) {
    return pushNewTween(node, Vec3(to, 0, 0), time, options().setMoveLocalX());
}

KnDescr& Kinetra::rotate(Node* node, const Vec3& to, float time) {
    return pushNewTween(node, to, time, options().setRotate());
}

KnDescr& Kinetra::scale(Node* node, const Vec3& to, float time) {
    return pushNewTween(node, to, time, options().setScale());
}

KnDescr& Kinetra::value(Node* node, std::function<void(float)> callOnUpdate, float from, float to, float time) {
    // The callback kind captures no start, so it is set here. Start, end and callback must be in
    // place before pushNewTween, which steps the tween at once when the time is not positive.
    KnDescr& tween = options().setCallback().setTo(Vec3(to, 0, 0));
    tween.from() = Vec3(from, 0, 0);
    tween.setOnUpdate(std::move(callOnUpdate));
    return pushNewTween(node, Vec3(to, 0, 0), time, tween);
}

KnDescr& Kinetra::move(RectTransform* rectTrans, const Vec3& to, float time) {
    return pushNewTween(rectTrans, to, time, options().setCanvasMove().setRect(rectTrans));
}

KnDescr& Kinetra::moveY(RectTransform* rectTrans, float to, float time) {
    // The end goes in x although the tween moves y, because the single-axis kinds ease x and write
    // the result to their own axis.
    return pushNewTween(rectTrans, Vec3(to, 0, 0), time, options().setCanvasMoveY().setRect(rectTrans));
}

KnDescr& Kinetra::scale(RectTransform* rectTrans, const Vec3& to, float time) {
    return pushNewTween(rectTrans, to, time, options().setCanvasScale().setRect(rectTrans));
}

}  // namespace stage
