#pragma once

#include <string>

#include "platform/input/event_system.h"
#include "platform/lua/lua.h"
#include "platform/scene/component.h"

namespace stage {

class Node;
class UIBehaviour;
class UIRawImage;

/// The black, semi-transparent full-screen mask drawn right behind the window that holds it. A tap on it can close
/// that window; it can let touches through to the windows below or swallow them.
class UIBlackMask : public Component, public IPointerClickHandler {
public:
    void SetUIView(Node* view);
    /// Shows the mask for a main window; `isPlaAnim` false keeps an alpha that has not changed.
    void SetMask(UIBehaviour* ui, float alpha, bool isThrough, bool isClose, bool isIndependent, bool isPlaAnim,
                 const LuaFunction& closeCallBack);
    bool IsUIHoldMe(const UIBehaviour* ui) const;
    const std::string& GetHoldUIName() const { return _uiName; }
    bool IsIndependent() const { return _isIndependent; }
    float alpha() const { return _alpha; }
    bool isClose() const { return _isClose; }
    void ResetMaskPos();
    /// Parks the mask under the UI pool node, hidden.
    void Reuse();
    void SetVisible(bool visible);

    void Awake() override;
    void OnPointerClick(PointerEventData& data) override;

private:
    /// The root's size and 100 more each way, so that the mask covers the screen around its holder.
    void _FitRoot();

    float _alpha = -1;
    Ref<UIRawImage> _image;
    Ref<Node> _uiView;
    std::string _uiName;
    /// The holder by handle: the name alone would find the next window of that name.
    Ref<UIBehaviour> _holder;
    bool _isClose = false;
    bool _isIndependent = false;
    LuaFunction _closeCallBack;
};

}  // namespace stage
