#pragma once

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "ui/widgets/ui_graphic_raycaster.h"

namespace stage {

class Canvas;
class UIBehaviour;

/// A nested canvas that keeps its sorting just above its window's: the window's sorting layer and its order plus
/// `overlayOrder`, followed on every order change of the window. Unless `eventType` is NotAnswer it answers touches
/// through a raycaster of its own.
class UIAutoSorting : public Component {
public:
    int overlayOrder = 1;
    UIGraphicRaycaster::EventType eventType = UIGraphicRaycaster::EventType::NotDragging;

    void Start() override;
    void OnDestroy() override;
    /// Takes the window's sorting again.
    void UpdateSorting();

private:
    void _Init();

    Ref<Canvas> _canvas;
    Ref<UIBehaviour> _ui;
    int _subscription = 0;
    bool _isInit = false;

public:
    static constexpr auto FIELDS =
        std::tuple{Field("overlayOrder", &UIAutoSorting::overlayOrder), Field("eventType", &UIAutoSorting::eventType)};
};

/// A looping scale pulse from `from` to `to` while enabled; `loopType` is a `UIAniLoopType` (0 once, 1 ping-pong,
/// 2 loop).
class UIAutoScale : public Component {
public:
    Vec3 from{1, 1, 1};
    Vec3 to{1.2f, 1.2f, 1};
    /// Seconds.
    float scaleTime = 0.5f;
    int loopType = 1;
    /// Kept for templates; not used.
    int aniType = 0;

    int tweenId() const { return _tweenId; }
    void OnEnable() override;
    void OnDisable() override;

private:
    int _tweenId = 0;

public:
    static constexpr auto FIELDS = std::tuple{
        Field("from", &UIAutoScale::from), Field("to", &UIAutoScale::to), Field("scaleTime", &UIAutoScale::scaleTime),
        Field("loopType", &UIAutoScale::loopType), Field("aniType", &UIAutoScale::aniType)};
};

}  // namespace stage
