#pragma once

#include <memory>

#include "platform/math/color.h"

namespace stage {

class Sprite;

// What the tween kinds need of widgets that live above this layer: the client's image, raw image and text widgets
// and the canvas's group fader implement these, and the kinds find them on a node by these types. A component that
// implements none is not a target of those kinds.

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

}  // namespace stage
