// The tween kinds: for each, the routine that captures the start from the target and the one that applies the
// eased value. One table, indexed by the kind; the setters with an argument keep it in the record's capture.

#include <array>
#include <cmath>

#include "base/tween/tween_engine.h"
#include "base/tween/tween_record.h"
#include "base/tween/tween_targets.h"
#include "platform/canvas/image.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/text/text.h"

namespace stage {
namespace {

using A = TweenAction;
using Routine = KnDescr::Routine;

// Runs the ease and leaves its result in the shared values.
Vec3 Ease(KnDescr& t) {
    // These values are static and shared by all tweens, so they hold only until the next tween is
    // eased. The routines work with the returned copy instead.
    KnDescr::newVect = t.easeMethod(t);
    KnDescr::val = KnDescr::newVect.x;
    return KnDescr::newVect;
}

Transform& Node_(KnDescr& t) {
    return *t.trans;
}

// pushNewTween fills rectTransform by a cast, which gives null for a plain transform. The throw
// ends up in the handlers of update() or pushNewTween, which log it and stop this tween alone.
RectTransform& Rect_(KnDescr& t) {
    if (!t.rectTransform) throw Error("the tween needs a layout rectangle as its target");
    return *t.rectTransform;
}

// Casts the component kept by the setter anew at each use, so a target that has gone or is of
// another type stops the tween with an error instead of being written to.
template <class T>
T& Target(KnDescr& t) {
    auto* target = dynamic_cast<T*>(t.capture.target.Get());
    if (!target) throw Error("the target of the tween is gone");
    return *target;
}

KnRect& GuiRect(KnDescr& t) {
    if (!t.optional().knRect) throw Error("the tween has no GUI rectangle");
    return *t.optional().knRect;
}

// The first component of the node that implements I, as a component.
template <class I>
Component* FindOn(const Node* node) {
    // Returns the component rather than the interface, so that it can be kept in a component
    // reference and cast back at each step.
    for (Component* component : node->components()) {
        if (dynamic_cast<I*>(component)) return component;
    }
    return nullptr;
}

// The first component implementing the widget interface I, else the first of the engine's class E.
template <class I, class E>
Component* FindWidget(const Node* node) {
    // The interface is searched over the whole node first, so a custom widget wins even when an
    // engine widget stands before it in the component list.
    if (Component* widget = FindOn<I>(node)) return widget;
    return FindOn<E>(node);
}

template <class I>
I* As(const Ref<Component>& component) {
    return dynamic_cast<I*>(component.Get());
}

// Depth first, children in sibling order, the root left out.
template <class Visit>
void EachDescendant(const Node* root, const Visit& visit) {
    // A node is visited before its own children. Since the root is left out, the kinds that also
    // change the target's own widget do that separately.
    for (const Node* child : root->children()) {
        visit(child);
        EachDescendant(child, visit);
    }
}

// The image, else the raw image: what the canvas kinds colour on a node.
TweenPaint CanvasWidget(const Node* node) {
    if (Component* image = FindWidget<ITweenImage, Image>(node)) return TweenPaint::Of(image);
    return TweenPaint::Of(FindWidget<ITweenRawImage, RawImage>(node));
}

void alphaRecursive(const Node* root, float value) {
    EachDescendant(root, [&](const Node* node) {
        // Leaves only this node out. The walk still goes down to its children, so widgets below a
        // plain node are reached.
        if (!node->rectTransform()) return;  // a plain node among UI is no widget of the canvas
        if (const TweenPaint widget = CanvasWidget(node)) widget.SetColor(widget.color().WithAlpha(value));
    });
}

void colorRecursive(const Node* root, const Color& color) {
    EachDescendant(root, [&](const Node* node) {
        if (!node->rectTransform()) return;
        if (const TweenPaint widget = CanvasWidget(node)) widget.SetColor(color);
    });
}

// Unlike the image walks, this one does not ask for a layout rectangle, so a text on a plain node
// is changed too.
template <class Apply>
void EachText(const Node* root, const Apply& apply) {
    EachDescendant(root, [&](const Node* node) {
        if (const TweenPaint text = TweenPaint::Of(FindWidget<ITweenText, Text>(node))) apply(text);
    });
}

void textAlphaChildrenRecursive(const Node* root, float value) {
    EachText(root, [&](const TweenPaint& text) { text.SetColor(text.color().WithAlpha(value)); });
}

void textColorRecursive(const Node* root, const Color& color) {
    EachText(root, [&](const TweenPaint& text) { text.SetColor(color); });
}

void colorRecursiveSprite(const Node* root, const Color& color) {
    EachDescendant(root, [&](const Node* node) {
        if (auto* sprite = node->GetComponent<SpriteRenderer>()) sprite->color = color;
    });
}

// The vector that a kind reads from and writes to its target.
struct Access {
    // Plain function pointers in constexpr objects can serve as template arguments. Each kind thus
    // gets its own ordinary function, which fits the routine table without any stored state.
    Vec3 (*get)(KnDescr&);
    void (*set)(KnDescr&, const Vec3&);
};

constexpr Access WORLD_POSITION{[](KnDescr& t) { return Node_(t).position(); },
                                [](KnDescr& t, const Vec3& v) { Node_(t).SetPosition(v); }};
constexpr Access LOCAL_POSITION{[](KnDescr& t) { return Node_(t).localPosition(); },
                                [](KnDescr& t, const Vec3& v) { Node_(t).SetLocalPosition(v); }};
constexpr Access LOCAL_SCALE{[](KnDescr& t) { return Node_(t).localScale(); },
                             [](KnDescr& t, const Vec3& v) { Node_(t).SetLocalScale(v); }};
constexpr Access WORLD_EULER{[](KnDescr& t) { return Node_(t).eulerAngles(); },
                             [](KnDescr& t, const Vec3& v) { Node_(t).SetEulerAngles(v); }};
constexpr Access LOCAL_EULER{[](KnDescr& t) { return Node_(t).localEulerAngles(); },
                             [](KnDescr& t, const Vec3& v) { Node_(t).SetLocalEulerAngles(v); }};
constexpr Access ANCHORED{[](KnDescr& t) { return Rect_(t).anchoredPosition3D(); },
                          [](KnDescr& t, const Vec3& v) { Rect_(t).SetAnchoredPosition3D(v); }};
constexpr Access RECT_SCALE{[](KnDescr& t) { return Rect_(t).localScale(); },
                            [](KnDescr& t, const Vec3& v) { Rect_(t).SetLocalScale(v); }};
// The size has two components: z is read as 0 and dropped again on writing. This one works on the
// tween's own rectangle, GIVEN_SIZE on the one passed to the setter.
constexpr Access SIZE_DELTA{[](KnDescr& t) { return Vec3(Rect_(t).sizeDelta(), 0); },
                            [](KnDescr& t, const Vec3& v) { Rect_(t).SetSizeDelta(Vec2(v)); }};
constexpr Access GIVEN_SIZE{[](KnDescr& t) { return Vec3(Target<RectTransform>(t).sizeDelta(), 0); },
                            [](KnDescr& t, const Vec3& v) { Target<RectTransform>(t).SetSizeDelta(Vec2(v)); }};

// One component of the target: the others are read back as they are at each update.
template <const Access& Of, int C>
void InitComponent(KnDescr& t) {
    // Start and end stay in the component they belong to, so a height tween needs its end in y,
    // not in x as the axis kinds do.
    t.fromInternal[C] = Of.get(t)[C];
}
template <const Access& Of, int C>
void UpdateComponent(KnDescr& t) {
    // Reading the current vector first lets tweens of different components run on one target: a
    // width tween and a height tween do not undo each other.
    Vec3 value = Of.get(t);
    value[C] = Ease(t)[C];
    Of.set(t, value);
}
// The axis kinds tween x whatever the axis; the width and height kinds their own component.
template <const Access& Of, int C>
void UpdateComponentFromX(KnDescr& t) {
    Vec3 value = Of.get(t);
    // For a move in y from 10 to 50, the init routine copied 10 into x of the start and the
    // factory put 50 into x of the end. The eased x is then written to y here.
    value[C] = Ease(t).x;
    Of.set(t, value);
}
template <const Access& Of, int C>
void InitComponentToX(KnDescr& t) {
    t.fromInternal.x = Of.get(t)[C];
}
template <const Access& Of, int C>
void InitAngle(KnDescr& t) {
    // The start must be captured first, because the end is chosen relative to it. From 350 to 10
    // the end becomes 370, a turn of 20 degrees forward instead of 340 back.
    InitComponentToX<Of, C>(t);
    t.toInternal.x = Kinetra::closestRot(t.fromInternal.x, t.toInternal.x);
}

// The whole vector of the target.
template <const Access& Of>
void InitWhole(KnDescr& t) {
    t.fromInternal = Of.get(t);
}
template <const Access& Of>
void UpdateWhole(KnDescr& t) {
    Of.set(t, Ease(t));
}
template <const Access& Of>
void InitAngles(KnDescr& t) {
    t.fromInternal = Of.get(t);
    // Each axis is shifted on its own, so one may gain 360 while another keeps its given end.
    for (int c = 0; c < 3; ++c) t.toInternal[c] = Kinetra::closestRot(t.fromInternal[c], t.toInternal[c]);
}
template <const Access& Of>
void XyOnly(KnDescr& t) {
    const Vec3 value = Of.get(t);
    t.fromInternal = Vec3(value.x, value.y, 0);
}

// For the kinds whose start is set by the caller; a capture here would overwrite it.
void Nothing(KnDescr&) {}
// Applies nothing to the target. Easing alone refreshes the shared values.
void Callback(KnDescr& t) {
    Ease(t);
}
// The eased x of these kinds is a position along the shape, counted from its beginning, so nothing
// is read from the target.
void InitFromInternal(KnDescr& t) {
    t.fromInternal.x = 0;
}

// Curved moves along a path or a spline, at the eased ratio.
template <class Shape, std::shared_ptr<Shape> KnDescrOptional::*Field, bool Local>
void UpdateOnShape(KnDescr& t) {
    // The member pointer picks the path or the spline, so both share this code. The shape is
    // looked up at each step, and a tween without one is stopped by the throw.
    const Shape* shape = (t.optional().*Field).get();
    if (!shape) throw Error("the tween has no path to move along");
    const float at = Ease(t).x;
    Transform& node = Node_(t);
    // An orienting shape places the node itself and receives the space as a flag. Otherwise only
    // the position is written and the rotation stays as it is.
    if (shape->orientToPath) {
        if (shape->orientToPath2d)
            shape->place2d(node, at, Local);
        else
            shape->place(node, at, Local);
    } else if (Local) {
        node.SetLocalPosition(shape->point(at));
    } else {
        node.SetPosition(shape->point(at));
    }
}

// Turns about a pivot of the node's own space.
void TurnAbout(Transform& node, const Vec3& localPivot, const Vec3& axis, float degrees) {
    // The pivot is taken through the node's present transform, so it must be computed before the
    // node is changed. Offset and rotation get the same turn, which keeps the pivot in place: a
    // node 1 to the right of it ends 1 to the left after 180 degrees about z.
    const Vec3 pivot = node.TransformPoint(localPivot);
    const Quat turn = AboutAxis(axis, degrees);
    node.SetPosition(pivot + turn * (node.position() - pivot));
    node.SetRotation(turn * node.rotation());
}

// The rotation is captured in the same space in which UpdateRotateAround restores it, so the two
// Local choices in a table row must agree. The last angle starts at 0, which makes the first undo
// a turn by nothing.
template <bool Local>
void InitRotateAround(KnDescr& t) {
    t.fromInternal.x = 0;
    t.optional().origRotation = Local ? Node_(t).localRotation() : Node_(t).rotation();
    t.optional().lastVal = 0;
}

// Both canvas kinds capture the world rotation, even the one with a local axis; their table rows
// therefore pass false for RestoreLocal.
void InitCanvasRotateAround(KnDescr& t) {
    t.fromInternal.x = 0;
    t.optional().origRotation = Rect_(t).rotation();
    t.optional().lastVal = 0;
}

// `LocalAxis`: the axis is a direction of the node's space; `RestoreLocal`: the captured rotation is the local one.
template <bool Canvas, bool LocalAxis, bool RestoreLocal>
void UpdateRotateAround(KnDescr& t) {
    Transform& node = Canvas ? Rect_(t) : Node_(t);
    KnDescrOptional& opt = t.optional();
    const float angle = Ease(t).x;
    // Evaluated anew for each turn, because a local axis depends on the node's rotation, which
    // changes in between.
    const auto axis = [&] { return LocalAxis ? node.TransformDirection(opt.axis) : opt.axis; };
    // Takes back the previous turn, restores the captured rotation and then turns by the whole new
    // angle. With 30 applied before and 45 now, the node turns by -30 and then by 45, and so ends
    // at 45, not 75. Restoring keeps rounding errors out of the rotation, while movement of the
    // node by others is kept.
    TurnAbout(node, opt.point, axis(), -opt.lastVal);
    if (RestoreLocal)
        node.SetLocalRotation(opt.origRotation);
    else
        node.SetRotation(opt.origRotation);
    TurnAbout(node, opt.point, axis(), angle);
    opt.lastVal = angle;
}

void InitPlaySprite(KnDescr& t) {
    // Only the interface is searched, without falling back to the engine's image class, because
    // the sprite is set through SetTweenSprite.
    t.uiImage = FindOn<ITweenImage>(Node_(t).node());
    t.fromInternal.x = 0;
}
void UpdatePlaySprite(KnDescr& t) {
    auto* image = As<ITweenImage>(t.uiImage);
    if (!image) throw Error("the sprite tween's node has no image");
    // Rounds to the nearest frame, with halves going to the even one in the default rounding mode:
    // 2.5 gives 2 and 3.5 gives 4. With four sprites 3.4 still shows the last one, but 3.6 gives 4
    // and throws, so an ease that overshoots can stop the tween.
    const auto index = static_cast<long>(std::nearbyint(Ease(t).x));
    if (index < 0 || index >= static_cast<long>(t.sprites.size())) throw Error("the sprite tween ran past its sprites");
    image->SetTweenSprite(t.sprites[static_cast<size_t>(index)]);
}

// The colour of the kinds on a renderer's block, a sprite renderer, a graphic: read, and written.
struct Paint {
    Color (*get)(KnDescr&);
    void (*set)(KnDescr&, const Color&);
};

// Reads the colour captured by the setter, not the renderer's current one, so an alpha tween keeps
// its starting red, green and blue. Writing hands over the tween's whole copy of the block,
// including the other properties it held when the setter ran.
constexpr Paint BLOCK{[](KnDescr& t) { return t.capture.col; },
                      [](KnDescr& t, const Color& c) {
                          t.capture.mpb.SetColor(t.capture.propertyId, c);
                          Target<Renderer>(t).SetPropertyBlock(t.capture.mpb);
                      }};
constexpr Paint SPRITE{[](KnDescr& t) { return t.spriteRen ? t.spriteRen->color : COLOR_WHITE; },
                       [](KnDescr& t, const Color& c) { t.spriteRen->color = c; }};
constexpr Paint GRAPHIC{[](KnDescr& t) { return TweenPaint::Of(t.graphic.Get()).color(); },
                        [](KnDescr& t, const Color& c) {
                            const TweenPaint graphic = TweenPaint::Of(t.graphic.Get());
                            if (!graphic) throw Error("the graphic of the tween is gone");
                            graphic.SetColor(c);
                        }};

// Binds the capture to the field that the kind reads.
void BindSprite(KnDescr& t) {
    // The setter keeps only a general component; the cast here gives the typed reference that the
    // sprite colour reads and writes.
    t.spriteRen = dynamic_cast<SpriteRenderer*>(t.capture.target.Get());
}
void BindGraphic(KnDescr& t) {
    t.graphic = t.capture.target;
}
// The block kinds read all they need from the capture, so there is nothing to bind.
void BindNone(KnDescr&) {}

template <const Paint& P, void (*Bind)(KnDescr&)>
void InitAlpha(KnDescr& t) {
    // Binding comes first, because the colour is read through the field that it fills.
    Bind(t);
    t.fromInternal.x = P.get(t).a;
}
template <const Paint& P>
void UpdateAlpha(KnDescr& t) {
    const float alpha = Ease(t).x;
    // Only alpha is replaced. For sprites and graphics the colour is read back at each step, so a
    // change of red, green or blue made elsewhere survives.
    P.set(t, P.get(t).WithAlpha(alpha));
}

void ColorCallbacks(KnDescr& t, const Color& c) {
    // A step without elapsed time calls no callback, though the colour has already been applied to
    // the target by then.
    if (KnDescr::dt == 0) return;
    KnDescrOptional& opt = t.optional();
    // At most one of the two is called; the plain callback wins over the one that also takes the
    // parameter.
    if (opt.onUpdateColor)
        opt.onUpdateColor(c);
    else if (opt.onUpdateColorObject)
        opt.onUpdateColorObject(c, std::any(opt.onUpdateParam));
}
// The text and canvas colour kinds call the plain callback only; one that takes the parameter is
// not called for them.
void OnUpdateColorOnly(KnDescr& t, const Color& c) {
    if (KnDescr::dt != 0 && t.optional().onUpdateColor) t.optional().onUpdateColor(c);
}

template <const Paint& P, void (*Bind)(KnDescr&)>
void InitColor(KnDescr& t) {
    Bind(t);
    t.setFromColor(P.get(t));
}
template <const Paint& P>
void UpdateColor(KnDescr& t) {
    // The eased x is the ratio between start and end colour, not a colour channel. The result is
    // written before the callbacks run, so they find it on the target.
    const Color c = KnDescr::tweenColor(t, Ease(t).x);
    P.set(t, c);
    ColorCallbacks(t, c);
}

void UpdateCallbackColor(KnDescr& t) {
    const Color c = KnDescr::tweenColor(t, Ease(t).x);
    // The renderer is optional here. Without one the tween only computes the colour and reports it
    // to the callbacks.
    if (SpriteRenderer* sprite = t.spriteRen.Get()) {
        sprite->color = c;
        colorRecursiveSprite(Node_(t).node(), c);  // the target's descendants, wherever the renderer sits
    }
    ColorCallbacks(t, c);
}

void InitTextColor(KnDescr& t) {
    // The text is searched once, at the start, and kept. A text added to the node later is not
    // picked up by a running tween.
    t.uiText = FindWidget<ITweenText, Text>(Node_(t).node());
    t.setFromColor(TweenPaint::Of(t.uiText.Get()).color());
}
void UpdateTextColor(KnDescr& t) {
    const Color c = KnDescr::tweenColor(t, Ease(t).x);
    const TweenPaint text = TweenPaint::Of(t.uiText.Get());
    if (!text) throw Error("the text tween's node has no text");
    text.SetColor(c);
    // Runs after the node's own text has changed but before its descendants have, so the callback
    // still finds the old colour on them.
    OnUpdateColorOnly(t, c);
    const Node* node = Node_(t).node();
    if (node->childCount() > 0) textColorRecursive(node, c);
}

// The canvas kinds' own widget: the image, else the raw image.
void FindCanvasWidget(KnDescr& t) {
    // At most one of the two references is set, because the raw image is looked for only when
    // there is no image. CanvasWidgetOf relies on this order.
    const Node* node = Node_(t).node();
    t.uiImage = FindWidget<ITweenImage, Image>(node);
    t.rawImage = t.uiImage ? nullptr : FindWidget<ITweenRawImage, RawImage>(node);
}
TweenPaint CanvasWidgetOf(KnDescr& t) {
    return TweenPaint::Of(t.uiImage ? t.uiImage.Get() : t.rawImage.Get());
}

void InitCanvasAlpha(KnDescr& t) {
    FindCanvasWidget(t);
    t.fromInternal.x = CanvasWidgetOf(t).color().a;
}
void UpdateCanvasAlpha(KnDescr& t) {
    const float alpha = Ease(t).x;
    // A node without an image is allowed, so a bare container can fade its descendants; the text
    // kind throws in the like case.
    if (const TweenPaint widget = CanvasWidgetOf(t)) widget.SetColor(widget.color().WithAlpha(alpha));
    const Node* node = Node_(t).node();
    // Two walks, because images and texts are found by different searches. Both leave out the
    // root, so a text on the target node itself keeps its alpha.
    alphaRecursive(node, alpha);
    textAlphaChildrenRecursive(node, alpha);
}

void InitCanvasColor(KnDescr& t) {
    FindCanvasWidget(t);
    t.setFromColor(CanvasWidgetOf(t).color());
}
void UpdateCanvasColor(KnDescr& t) {
    const Color c = KnDescr::tweenColor(t, Ease(t).x);
    if (const TweenPaint widget = CanvasWidgetOf(t)) widget.SetColor(c);
    OnUpdateColorOnly(t, c);
    // Colours the images and raw images below the node; texts keep their colour, unlike in the
    // canvas alpha kind, which fades them too.
    colorRecursive(Node_(t).node(), c);
}

// Looked up on the node at each use instead of being kept, so a replaced fader is picked up at the
// next step and a removed one stops the tween.
TweenFader Fader(KnDescr& t) {
    const TweenFader fader = TweenFader::On(Node_(t).node());
    if (!fader) throw Error("the node of the group alpha tween has no group fader");
    return fader;
}
void InitGroupAlpha(KnDescr& t) {
    t.fromInternal.x = Fader(t).alpha();
}
void UpdateGroupAlpha(KnDescr& t) {
    Fader(t).SetAlpha(Ease(t).x);
}

// The start alpha is read on the unit scale, as it is written; a mesh without colours starts from white.
Mesh& MeshOf(KnDescr& t) {
    return *Target<MeshFilter>(t).mesh();
}
void InitAlphaVertex(KnDescr& t) {
    const Mesh& mesh = MeshOf(t);
    // Colours are stored as bytes, so 255 becomes 1 and 51 becomes 0.2. Only the first vertex is
    // asked; it stands for the whole mesh.
    t.fromInternal.x = mesh.colors.empty() ? 1.f : mesh.colors.front().a / 255.f;
}
void UpdateAlphaVertex(KnDescr& t) {
    const float alpha = Ease(t).x;
    Mesh& mesh = MeshOf(t);
    // Without vertices there is nothing to colour, and the colour list is left as it was.
    if (mesh.positions.empty()) return;
    Rgba8 first = mesh.colors.empty() ? Rgba8{} : mesh.colors.front();
    first.a = Rgba8::From(Color{0, 0, 0, alpha}).a;
    // Gives one colour per vertex, whatever the length of the list before. All vertices take the
    // first one's colour with the new alpha, so differences between them do not outlast the first
    // step.
    mesh.colors.assign(mesh.positions.size(), first);
}

void InitMoveToTransform(KnDescr& t) {
    t.fromInternal = Node_(t).position();
}
void UpdateMoveToTransform(KnDescr& t) {
    // The end is read again at each step, so a moving goal is followed while the start stays
    // fixed. The difference depends on the end and must be renewed with it before easing. If the
    // goal shifts from 10 to 20, a linear ease from 0 gives 10 at half time.
    t.toInternal = t.optional().toTrans->position();
    t.diff = t.toInternal - t.fromInternal;
    Node_(t).SetPosition(Ease(t));
}

void InitGuiMove(KnDescr& t) {
    t.fromInternal = Vec3(GuiRect(t).rect.x, GuiRect(t).rect.y, 0);
}
void UpdateGuiMove(KnDescr& t) {
    const Vec3 e = Ease(t);
    GuiRect(t).rect.x = e.x;
    GuiRect(t).rect.y = e.y;
}
void InitGuiMargin(KnDescr& t) {
    t.fromInternal = Vec3(GuiRect(t).margin, 0);
}
void UpdateGuiMargin(KnDescr& t) {
    GuiRect(t).margin = Vec2(Ease(t));
}
void InitGuiScale(KnDescr& t) {
    // This kind works on z and w of the rectangle and leaves x and y to the move kind, so both can
    // run on one rectangle together.
    t.fromInternal = Vec3(GuiRect(t).rect.z, GuiRect(t).rect.w, 0);
}
void UpdateGuiScale(KnDescr& t) {
    const Vec3 e = Ease(t);
    GuiRect(t).rect.z = e.x;
    GuiRect(t).rect.w = e.y;
}
void InitGuiAlpha(KnDescr& t) {
    t.fromInternal.x = GuiRect(t).alpha;
}
void UpdateGuiAlpha(KnDescr& t) {
    GuiRect(t).alpha = Ease(t).x;
}
void InitGuiRotate(KnDescr& t) {
    KnRect& rect = GuiRect(t);
    // The preparation runs only on the first rotation of a rectangle. A later tween finds the flag
    // set and goes on from the angle reached.
    if (!rect.rotateEnabled) {
        rect.rotateEnabled = true;
        rect.PrepareForRotation();
    }
    t.fromInternal.x = rect.rotation;
}
void UpdateGuiRotate(KnDescr& t) {
    GuiRect(t).rotation = Ease(t).x;
}
void InitDelayedSound(KnDescr& t) {
    // update() calls completions only for tweens with this flag. Setting it here makes sure that
    // callOnCompletes runs for a sound tween.
    t.hasExtraOnCompletes = true;
}

void InitFill(KnDescr& t) {
    t.fromInternal.x = Target<ITweenImage>(t).fillAmount();
}
void UpdateFill(KnDescr& t) {
    Target<ITweenImage>(t).SetFillAmount(Ease(t).x);
}

// A row is found by the numeric value of its kind, so the rows must stand in the order of
// TweenAction. A new kind needs its row at the same place: one put elsewhere shifts the rows after
// it, and rows left out at the end become empty routines without a compile error.
struct Kind {
    Routine init;
    Routine update;
};

// By value; the kinds with several targets (ALPHA, COLOR) list the graphic's routines, the others' are in their
// setters.
constexpr std::array<Kind, TWEEN_ACTION_COUNT> KINDS{{
    {InitComponentToX<WORLD_POSITION, 0>, UpdateComponentFromX<WORLD_POSITION, 0>},
    {InitComponentToX<WORLD_POSITION, 1>, UpdateComponentFromX<WORLD_POSITION, 1>},
    {InitComponentToX<WORLD_POSITION, 2>, UpdateComponentFromX<WORLD_POSITION, 2>},
    {InitComponentToX<LOCAL_POSITION, 0>, UpdateComponentFromX<LOCAL_POSITION, 0>},
    {InitComponentToX<LOCAL_POSITION, 1>, UpdateComponentFromX<LOCAL_POSITION, 1>},
    {InitComponentToX<LOCAL_POSITION, 2>, UpdateComponentFromX<LOCAL_POSITION, 2>},
    {InitFromInternal, UpdateOnShape<KnBezierPath, &KnDescrOptional::path, false>},
    {InitFromInternal, UpdateOnShape<KnBezierPath, &KnDescrOptional::path, true>},
    {InitFromInternal, UpdateOnShape<KnSpline, &KnDescrOptional::spline, false>},
    {InitFromInternal, UpdateOnShape<KnSpline, &KnDescrOptional::spline, true>},
    {InitComponentToX<LOCAL_SCALE, 0>, UpdateComponentFromX<LOCAL_SCALE, 0>},
    {InitComponentToX<LOCAL_SCALE, 1>, UpdateComponentFromX<LOCAL_SCALE, 1>},
    {InitComponentToX<LOCAL_SCALE, 2>, UpdateComponentFromX<LOCAL_SCALE, 2>},
    {InitAngle<WORLD_EULER, 0>, UpdateComponentFromX<WORLD_EULER, 0>},
    {InitAngle<WORLD_EULER, 1>, UpdateComponentFromX<WORLD_EULER, 1>},
    {InitAngle<WORLD_EULER, 2>, UpdateComponentFromX<WORLD_EULER, 2>},
    {InitRotateAround<false>, UpdateRotateAround<false, false, false>},
    {InitRotateAround<true>, UpdateRotateAround<false, true, true>},
    {InitCanvasRotateAround, UpdateRotateAround<true, false, false>},
    {InitCanvasRotateAround, UpdateRotateAround<true, true, false>},
    {InitPlaySprite, UpdatePlaySprite},
    {InitAlpha<GRAPHIC, BindGraphic>, UpdateAlpha<GRAPHIC>},
    {InitCanvasAlpha, UpdateCanvasAlpha},
    {InitGroupAlpha, UpdateGroupAlpha},
    {InitAlphaVertex, UpdateAlphaVertex},
    {InitColor<GRAPHIC, BindGraphic>, UpdateColor<GRAPHIC>},
    {Nothing, UpdateCallbackColor},
    {InitTextColor, UpdateTextColor},
    {InitCanvasColor, UpdateCanvasColor},
    {InitComponentToX<ANCHORED, 0>, UpdateComponentFromX<ANCHORED, 0>},
    {InitComponentToX<ANCHORED, 1>, UpdateComponentFromX<ANCHORED, 1>},
    {InitComponentToX<ANCHORED, 2>, UpdateComponentFromX<ANCHORED, 2>},
    {Nothing, Callback},
    {InitWhole<WORLD_POSITION>, UpdateWhole<WORLD_POSITION>},
    {InitWhole<LOCAL_POSITION>, UpdateWhole<LOCAL_POSITION>},
    {InitMoveToTransform, UpdateMoveToTransform},
    {InitAngles<WORLD_EULER>, UpdateWhole<WORLD_EULER>},
    {InitAngles<LOCAL_EULER>, UpdateWhole<LOCAL_EULER>},
    {InitWhole<LOCAL_SCALE>, UpdateWhole<LOCAL_SCALE>},
    {Nothing, Callback},
    {InitGuiMove, UpdateGuiMove},
    {InitGuiMargin, UpdateGuiMargin},
    {InitGuiScale, UpdateGuiScale},
    {InitGuiAlpha, UpdateGuiAlpha},
    {InitGuiRotate, UpdateGuiRotate},
    {InitDelayedSound, Callback},
    {InitWhole<ANCHORED>, UpdateWhole<ANCHORED>},
    {InitWhole<RECT_SCALE>, UpdateWhole<RECT_SCALE>},
    {XyOnly<SIZE_DELTA>, UpdateWhole<SIZE_DELTA>},
    {InitFill, UpdateFill},
    {InitComponent<GIVEN_SIZE, 1>, UpdateComponent<GIVEN_SIZE, 1>},
    {InitComponent<GIVEN_SIZE, 0>, UpdateComponent<GIVEN_SIZE, 0>},
}};

}  // namespace

// Replaces the type and both routines but leaves the capture alone, so the last kind setter
// decides what the tween does.
KnDescr& KnDescr::_SetKind(TweenAction kind) {
    const Kind& routines = KINDS[static_cast<size_t>(kind)];
    type = kind;
    _initInternal = routines.init;
    _easeInternal = routines.update;
    return *this;
}

// For kinds that act on a given component. The routines come from the setter because one kind,
// such as ALPHA, can have several sorts of target, while the table holds a single row for it.
KnDescr& KnDescr::_SetKind(TweenAction kind, Routine init, Routine update, Component* target) {
    type = kind;
    _initInternal = init;
    _easeInternal = update;
    capture.target = target;
    return *this;
}

KnDescr& KnDescr::_SetBlockKind(TweenAction kind, Routine init, Routine update, Renderer* renderer,
                                std::string_view propertyName) {
    capture.propertyId = PropertyToID(propertyName);
    // Records are reused, so the block is emptied before it is filled; with a null renderer it
    // stays empty. Such a tween fails at its first write, where Target finds no renderer.
    capture.mpb.Clear();
    if (renderer) renderer->GetPropertyBlock(capture.mpb);
    // Read when the setter is called, not when the tween starts. A colour set on the renderer in
    // between does not become the start.
    capture.col = capture.mpb.GetColor(capture.propertyId);
    return _SetKind(kind, init, update, renderer);
}

// clang-format off
KnDescr& KnDescr::setMoveX() { return _SetKind(A::MOVE_X); }
// Like the other single-axis kinds, this one expects its end in x of the end vector, whatever the
// axis.
KnDescr& KnDescr::setMoveY() { return _SetKind(A::MOVE_Y); }
KnDescr& KnDescr::setMoveZ() { return _SetKind(A::MOVE_Z); }
KnDescr& KnDescr::setMoveLocalX() { return _SetKind(A::MOVE_LOCAL_X); }
KnDescr& KnDescr::setMoveLocalY() { return _SetKind(A::MOVE_LOCAL_Y); }
KnDescr& KnDescr::setMoveLocalZ() { return _SetKind(A::MOVE_LOCAL_Z); }
KnDescr& KnDescr::setMoveCurved() { return _SetKind(A::MOVE_CURVED); }
KnDescr& KnDescr::setMoveCurvedLocal() { return _SetKind(A::MOVE_CURVED_LOCAL); }
KnDescr& KnDescr::setMoveSpline() { return _SetKind(A::MOVE_SPLINE); }
KnDescr& KnDescr::setMoveSplineLocal() { return _SetKind(A::MOVE_SPLINE_LOCAL); }
KnDescr& KnDescr::setScaleX() { return _SetKind(A::SCALE_X); }
KnDescr& KnDescr::setScaleY() { return _SetKind(A::SCALE_Y); }
KnDescr& KnDescr::setScaleZ() { return _SetKind(A::SCALE_Z); }
KnDescr& KnDescr::setRotateX() { return _SetKind(A::ROTATE_X); }
KnDescr& KnDescr::setRotateY() { return _SetKind(A::ROTATE_Y); }
KnDescr& KnDescr::setRotateZ() { return _SetKind(A::ROTATE_Z); }
KnDescr& KnDescr::setRotateAround() { return _SetKind(A::ROTATE_AROUND); }
// Takes the axis as a direction of the node's own space and restores the local rotation;
// setRotateAround uses the axis as given and the world rotation.
KnDescr& KnDescr::setRotateAroundLocal() { return _SetKind(A::ROTATE_AROUND_LOCAL); }
KnDescr& KnDescr::setCanvasRotateAround() { return _SetKind(A::CANVAS_ROTATEAROUND); }
KnDescr& KnDescr::setCanvasRotateAroundLocal() { return _SetKind(A::CANVAS_ROTATEAROUND_LOCAL); }
KnDescr& KnDescr::setCanvasPlaySprite() { return _SetKind(A::CANVAS_PLAYSPRITE); }
KnDescr& KnDescr::setCanvasAlpha() { return _SetKind(A::CANVAS_ALPHA); }
KnDescr& KnDescr::setCanvasGroupAlpha() { return _SetKind(A::CANVASGROUP_ALPHA); }
// Captures no start colour, so the caller has to provide it. Descendant sprites are coloured only
// if the record has a sprite renderer.
KnDescr& KnDescr::setCallbackColor() { return _SetKind(A::CALLBACK_COLOR); }
KnDescr& KnDescr::setTextColor() { return _SetKind(A::TEXT_COLOR); }
KnDescr& KnDescr::setCanvasColor() { return _SetKind(A::CANVAS_COLOR); }
KnDescr& KnDescr::setCanvasMoveX() { return _SetKind(A::CANVAS_MOVE_X); }
KnDescr& KnDescr::setCanvasMoveY() { return _SetKind(A::CANVAS_MOVE_Y); }
KnDescr& KnDescr::setCanvasMoveZ() { return _SetKind(A::CANVAS_MOVE_Z); }
KnDescr& KnDescr::setCallback() { return _SetKind(A::CALLBACK); }
KnDescr& KnDescr::setMove() { return _SetKind(A::MOVE); }
KnDescr& KnDescr::setMoveLocal() { return _SetKind(A::MOVE_LOCAL); }
KnDescr& KnDescr::setMoveToTransform() { return _SetKind(A::MOVE_TO_TRANSFORM); }
KnDescr& KnDescr::setRotate() { return _SetKind(A::ROTATE); }
KnDescr& KnDescr::setRotateLocal() { return _SetKind(A::ROTATE_LOCAL); }
KnDescr& KnDescr::setScale() { return _SetKind(A::SCALE); }
// Shares its routines with setCallback; only the stored type tells the two apart.
KnDescr& KnDescr::setValue3() { return _SetKind(A::VALUE3); }
KnDescr& KnDescr::setGUIMove() { return _SetKind(A::GUI_MOVE); }
KnDescr& KnDescr::setGUIMoveMargin() { return _SetKind(A::GUI_MOVE_MARGIN); }
KnDescr& KnDescr::setGUIScale() { return _SetKind(A::GUI_SCALE); }
KnDescr& KnDescr::setGUIAlpha() { return _SetKind(A::GUI_ALPHA); }
KnDescr& KnDescr::setGUIRotate() { return _SetKind(A::GUI_ROTATE); }
KnDescr& KnDescr::setDelayedSound() { return _SetKind(A::DELAYED_SOUND); }
KnDescr& KnDescr::setCanvasMove() { return _SetKind(A::CANVAS_MOVE); }
// Scales through the layout rectangle, so unlike setScale it stops with an error when the target
// has none.
KnDescr& KnDescr::setCanvasScale() { return _SetKind(A::CANVAS_SCALE); }
KnDescr& KnDescr::setCanvasSizeDelta() { return _SetKind(A::CANVAS_SIZEDELTA); }
// clang-format on

KnDescr& KnDescr::setAlpha(Renderer* renderer, std::string_view propertyName) {
    // The alpha is written to the named colour property of the renderer's block, together with the
    // red, green and blue that the block held at this moment.
    return _SetBlockKind(A::ALPHA, InitAlpha<BLOCK, BindNone>, UpdateAlpha<BLOCK>, renderer, propertyName);
}
KnDescr& KnDescr::setAlpha(SpriteRenderer* sprite) {
    return _SetKind(A::ALPHA, InitAlpha<SPRITE, BindSprite>, UpdateAlpha<SPRITE>, sprite);
}
KnDescr& KnDescr::setAlpha(Component* uiGraphic) {
    // The same routines as the ALPHA row of the table, but here the graphic is stored too, which
    // BindGraphic needs at the start.
    return _SetKind(A::ALPHA, InitAlpha<GRAPHIC, BindGraphic>, UpdateAlpha<GRAPHIC>, uiGraphic);
}
KnDescr& KnDescr::setColor(Renderer* renderer, std::string_view propertyName) {
    // The start colour comes from the renderer's block, as _SetBlockKind reads it, not from the
    // material.
    return _SetBlockKind(A::COLOR, InitColor<BLOCK, BindNone>, UpdateColor<BLOCK>, renderer, propertyName);
}
KnDescr& KnDescr::setColor(SpriteRenderer* sprite) {
    return _SetKind(A::COLOR, InitColor<SPRITE, BindSprite>, UpdateColor<SPRITE>, sprite);
}
KnDescr& KnDescr::setColor(Component* uiGraphic) {
    return _SetKind(A::COLOR, InitColor<GRAPHIC, BindGraphic>, UpdateColor<GRAPHIC>, uiGraphic);
}
KnDescr& KnDescr::setAlphaVertex(MeshFilter* filter) {
    return _SetKind(A::ALPHA_VERTEX, InitAlphaVertex, UpdateAlphaVertex, filter);
}
KnDescr& KnDescr::setFillAmount(Component* image) {
    // The component must implement ITweenImage, or the first step throws. Kinetra::fillAmount
    // checks this beforehand and hands out the inert record instead.
    return _SetKind(A::FILL_AMOUNT, InitFill, UpdateFill, image);
}
KnDescr& KnDescr::setRectTransformHeight(RectTransform* rect) {
    // The end height is read from y of the end vector. The rectangle given here is the one
    // resized, even when the tween was started on another target.
    return _SetKind(A::SCALE_HEIGHT, InitComponent<GIVEN_SIZE, 1>, UpdateComponent<GIVEN_SIZE, 1>, rect);
}
KnDescr& KnDescr::setRectTransformWidth(RectTransform* rect) {
    // The width is component 0, so here the end does stand in x. The height is read back at each
    // step and kept.
    return _SetKind(A::SCALE_WIDTH, InitComponent<GIVEN_SIZE, 0>, UpdateComponent<GIVEN_SIZE, 0>, rect);
}

}  // namespace stage
