#pragma once

#include <memory>

#include "base/tween/tween_record.h"

namespace stage {

class Component;
class Node;
class RectTransform;
class Transform;

/// The tween engine: a fixed pool of `KnDescr`, stepped once a frame by the scaled frame delta from a persistent,
/// hidden node "~Kinetra". Main thread only.
///
/// A factory never returns null. When the pool is full (399 running of the default 400) it logs the error and, as
/// for a missing target, returns an inert record: safe to configure, never stepped, with the id -1, which names no
/// tween. A live tween's id is positive, so callers may keep 0 for "none".
///
/// Within a frame every running tween is stepped first, in slot order; then the ended ones are released and their
/// completions called, each right after its own slot was released. A tween cancelled by an earlier completion of
/// that pass is neither released again nor completed. A tween whose step throws is logged and released without its
/// completion; the others go on.
class Kinetra {
public:
    /// Creates the pool once; later calls do nothing.
    static void init();
    static void init(int maxSimultaneousTweens);
    static void init(int maxSimultaneousTweens, int maxSimultaneousSequences);
    /// Runs at most once per engine frame.
    static void update(float deltaTime);
    static Node* tweenEmpty();

    static KnDescr& options();
    static KnDescr& pushNewTween(Node* node, const Vec3& to, float time, KnDescr& tween);
    static KnDescr& pushNewTween(Transform* transform, const Vec3& to, float time, KnDescr& tween);
    static void removeTween(int i);
    /// Of `to`, `to` - 360 and `to` + 360, the one nearest `from`.
    static float closestRot(float from, float to);

    /// Ignores negative ids and ids of tweens that no longer run. Calls nothing of the cancelled tween.
    static void cancel(int uniqueId);
    /// Every tween whose target is the node's transform, not its children's.
    static void cancel(Node* node);

    /// `graphic` is a graphic of the canvas (TweenPaint); `image` implements ITweenImage; `fader` is a group fader
    /// (TweenFader).
    static KnDescr& alpha(Component* graphic, float to, float time);
    static KnDescr& fillAmount(Component* image, float to, float time);
    static KnDescr& alphaCanvas(Component* fader, float to, float time);
    static KnDescr& color(Component* graphic, const Color& to, float time);
    static KnDescr& delayedCall(float delayTime, std::function<void()> callback);
    static KnDescr& moveLocalX(Node* node, float to, float time);
    static KnDescr& rotate(Node* node, const Vec3& to, float time);
    static KnDescr& scale(Node* node, const Vec3& to, float time);
    static KnDescr& value(Node* node, std::function<void(float)> callOnUpdate, float from, float to, float time);
    static KnDescr& move(RectTransform* rectTrans, const Vec3& to, float time);
    static KnDescr& moveY(RectTransform* rectTrans, float to, float time);
    static KnDescr& scale(RectTransform* rectTrans, const Vec3& to, float time);

    /// The step of the frame being updated.
    static float dtActual();
    /// The fixed curves of the ease kinds `punch` and `easeShake`.
    static const std::shared_ptr<const Curve>& punch();
    static const std::shared_ptr<const Curve>& shake();
    /// Slots in use, for diagnostics.
    static int tweensRunning();
    static int maxTweens();
};

}  // namespace stage
