#pragma once

#include <memory>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace stage {

class Node;

/// What a preview agent needs of the preview entity that it shows: the entity layer implements it. Nothing in the
/// client makes one yet, so every preview call finds none.
class IUIPreviewEntity {
public:
    virtual ~IUIPreviewEntity() = default;
    virtual bool IsValid() const = 0;
    virtual int heroId() const = 0;
    /// Every renderer below the entity's actor takes that sorting layer and order.
    virtual void SetSorting(const std::string& layerName, int order) = 0;
    /// Hands the entity back to the entity manager.
    virtual void Remove() = 0;
};

/// The row of a hero preview.
struct UIPreviewCfg {
    int id = 0;
    int modelId = 0;
    float rotation = 0;
    float scale = 1;
    float position[3] = {0, 0, 0};
};

/// The hero-preview hook of a window widget: it sorts a preview entity's renderers within the window's sorting.
class UIPreviewAgent : public Component {
public:
    int heroId = 0;
    int previewId = 0;
    std::string layerName;
    int addOrder = 0;
    bool isAsync = false;
    Ref<Node> point;
    UIPreviewCfg previewCfg;

    void SetPreview(std::unique_ptr<IUIPreviewEntity> preview) { _preview = std::move(preview); }
    bool HasPreview() const { return _preview && _preview->IsValid(); }
    void ShowHero();
    void RemoveHero();
    void UpdateSorting();
    /// Only report whether a live preview exists: they play and stop nothing.
    bool PlayFx(int fxId);
    bool StopFx(int fxId);

    void OnDisable() override { RemoveHero(); }

private:
    std::unique_ptr<IUIPreviewEntity> _preview;
};

/// Hero previews by widget node. `ShowHero` shows nothing: no hero model is made for a widget.
class UIPreviewMgr {
public:
    static void Init() {}
    static void ShowHero(const std::string& layerName, int addOrder, Node* point, int heroCfgId);
    static void RemoveHero(Node* point);
    static void PlayFx(Node* point, int fxId);
    static void StopFx(Node* point, int fxId);
};

}  // namespace stage
