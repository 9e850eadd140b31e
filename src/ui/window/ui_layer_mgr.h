#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>

#include "platform/math/vector.h"
#include "platform/scene/object.h"
#include "ui/window/ui_def.h"

namespace stage {

class Canvas;
class Node;
class RectTransform;
class UIBase;
class UIBehaviour;

/// One full-screen panel of a UI layer: it holds the windows of the layer and hands out rising sorting orders.
class ILayer {
public:
    virtual ~ILayer() = default;
    virtual const std::string& layerName() const = 0;
    virtual void AddUI(UIBehaviour* ui) = 0;
    virtual void RemoveUI(UIBehaviour* ui) = 0;
    virtual void UpdateUIOrder(UIBase* ui) = 0;
    virtual void GiveBackOrder(int order) = 0;
    virtual void AddChild(Node* node, bool worldPositionStays) = 0;
    /// The screen point in the panel's local space, z 0.
    virtual void GetCurrentMousePosInRectangle(Vec2 screenPos, Vec3* pos) = 0;
    virtual bool ScreenPointToLocalPointInRectangle(Vec2 screenPos, Vec2* localPos) = 0;
};

class UILayer : public ILayer {
public:
    /// Orders go up in steps of 10; those between are left to child windows.
    static constexpr int ORDER_STEP = 10;
    static constexpr int MAX_ORDER = 32767;

    void Init(std::string layer, RectTransform* rect, Canvas* canvas);

    const std::string& layerName() const override { return _layer; }
    /// A window already in the list is left where it is.
    void AddUI(UIBehaviour* ui) override;
    /// The counter is not touched.
    void RemoveUI(UIBehaviour* ui) override;
    /// Raises the counter by 10 and gives the window that order, capped at 32767; the counter itself is not capped.
    void UpdateUIOrder(UIBase* ui) override;
    /// Only the window holding the counter's value gives its order back.
    void GiveBackOrder(int order) override;
    void AddChild(Node* node, bool worldPositionStays) override;
    void GetCurrentMousePosInRectangle(Vec2 screenPos, Vec3* pos) override;
    bool ScreenPointToLocalPointInRectangle(Vec2 screenPos, Vec2* localPos) override;

    int currentOrder() const { return _currentOrder; }
    RectTransform* rectTransform() const;

private:
    std::string _layer;
    int _currentOrder = 0;
    Ref<RectTransform> _rectTransform;
    Ref<Canvas> _canvas;
    std::list<Ref<UIBehaviour>> _uis;
};

/// The ten layer panels under the main view. Looking up a type or sorting-layer name without a panel throws Error.
class UILayerMgr {
public:
    /// Builds the panels once; a second call does nothing.
    static void Init(Node* root);
    static ILayer* CreatePanel(UILayerType type, const std::string& sortingLayer, Node* root);
    static void AddChild(UILayerType type, Node* node, bool worldPositionStays);
    static const std::string& GetLayerName(UILayerType type);
    static void GetCurrentMousePosInRectangle(UILayerType type, Vec2 screenPos, Vec3* pos);
    static bool ScreenPointToLocalPointInRectangle(UILayerType type, Vec2 screenPos, Vec2* localPos);

    /// By the window's UIDepth sorting-layer name.
    static void AddUI(UIBehaviour* ui);
    static void RemoveUI(UIBehaviour* ui);
    static void UpdateUIOrder(UIBase* ui);
    static void GiveBackOrder(UIBase* ui);

    static ILayer& GetLayer(UILayerType type);
    static ILayer& GetLayer(const std::string& sortingLayerName);
    static bool isInit() { return _type2Layers != nullptr; }

private:
    static inline std::unique_ptr<std::map<UILayerType, std::shared_ptr<ILayer>>> _type2Layers;
    static inline std::map<std::string, std::shared_ptr<ILayer>, std::less<>> _name2Layers;
};

}  // namespace stage
