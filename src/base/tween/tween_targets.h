#pragma once

#include <memory>

#include "platform/math/color.h"

namespace stage {

class CanvasGroup;
class Component;
class Graphic;
class Node;
class Sprite;

// What the tween kinds need of widgets that live above this layer: the client's image, raw image and text widgets
// implement these, and the kinds find them on a node by these types. The engine's own canvas classes (any graphic,
// the canvas group) are reached through `TweenPaint` and `TweenFader`, which prefer the interface where a widget
// implements it. A component that is neither is not a target of those kinds.

/// A drawn UI element with a colour.
class ITweenGraphic {
public:
    virtual Color tweenColor() const = 0;
    virtual void SetTweenColor(const Color& color) = 0;

protected:
    ~ITweenGraphic() = default;
};

/// The client's image widget.
class ITweenImage : public virtual ITweenGraphic {
public:
    virtual float fillAmount() const = 0;
    /// Clamps to 0 to 1 and fires the image's fill-updated callback, on every write.
    virtual void SetFillAmount(float amount) = 0;
    virtual void SetTweenSprite(std::shared_ptr<Sprite> sprite) = 0;

protected:
    ~ITweenImage() = default;
};

/// The client's raw image widget.
class ITweenRawImage : public virtual ITweenGraphic {
protected:
    ~ITweenRawImage() = default;
};

/// Any UI text, the client's text widget among them.
class ITweenText : public virtual ITweenGraphic {
protected:
    ~ITweenText() = default;
};

/// The canvas component that multiplies the alpha of a widget and its children.
class ITweenGroupFader {
public:
    virtual float tweenAlpha() const = 0;
    virtual void SetTweenAlpha(float alpha) = 0;

protected:
    ~ITweenGroupFader() = default;
};

/// The colour that a tween kind reads and writes on a component: the widget's own where it implements
/// ITweenGraphic, else the engine graphic's. Empty for any other component.
class TweenPaint {
public:
    TweenPaint() = default;
    static TweenPaint Of(Component* component);
    explicit operator bool() const { return _widget || _graphic; }
    Color color() const;
    void SetColor(const Color& color) const;

private:
    ITweenGraphic* _widget = nullptr;
    Graphic* _graphic = nullptr;
};

/// The group alpha that a tween kind reads and writes: an ITweenGroupFader's, else the engine canvas group's.
class TweenFader {
public:
    TweenFader() = default;
    static TweenFader Of(Component* component);
    /// The first fader among the node's components.
    static TweenFader On(const Node* node);
    explicit operator bool() const { return _fader || _group; }
    float alpha() const;
    void SetAlpha(float alpha) const;

private:
    ITweenGroupFader* _fader = nullptr;
    CanvasGroup* _group = nullptr;
};

}  // namespace stage
