/*
 * Finds the object behind a component by dynamic_cast and keeps it as one of two raw pointers, the
 * tween interface tried before the engine's canvas class. Reads and writes then go to whichever
 * pointer is set; with neither, a read gives white or alpha 1 and a write does nothing. The
 * handles own nothing, so use them only while the component lives.
 */
#include "base/tween/tween_targets.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/scene/node.h"

namespace stage {

TweenPaint TweenPaint::Of(Component* component) {
    TweenPaint paint;
    if ((paint._widget = dynamic_cast<ITweenGraphic*>(component))) return paint;
    paint._graphic = dynamic_cast<Graphic*>(component);
    return paint;
}

Color TweenPaint::color() const {
    if (_widget) return _widget->tweenColor();
    return _graphic ? _graphic->color() : COLOR_WHITE;
}

void TweenPaint::SetColor(const Color& color) const {
    if (_widget)
        _widget->SetTweenColor(color);
    else if (_graphic)
        _graphic->SetColor(color);
}

TweenFader TweenFader::Of(Component* component) {
    TweenFader fader;
    if ((fader._fader = dynamic_cast<ITweenGroupFader*>(component))) return fader;
    fader._group = dynamic_cast<CanvasGroup*>(component);
    return fader;
}

TweenFader TweenFader::On(const Node* node) {
    for (Component* component : node->components()) {
        // Component order decides: a later fader on the same node is never reached.
        if (TweenFader fader = Of(component)) return fader;
    }
    return {};
}

float TweenFader::alpha() const {
    if (_fader) return _fader->tweenAlpha();
    return _group ? _group->alpha : 1;
}

void TweenFader::SetAlpha(float alpha) const {
    if (_fader)
        _fader->SetTweenAlpha(alpha);
    else if (_group)
        _group->alpha = alpha;
}

}  // namespace stage
