#pragma once

#include <gmock/gmock.h>

#include <memory>

#include "platform/canvas/canvas.h"
#include "platform/canvas/image.h"
#include "platform/render/render_test.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"

namespace stage {

/// Within `tolerance` on each channel.
MATCHER_P(IsColor, expected, "") {
    const Rgba8 actual = arg;
    *result_listener << "#" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "," << int(actual.a);
    return std::abs(actual.r - expected.r) <= 4 && std::abs(actual.g - expected.g) <= 4 &&
           std::abs(actual.b - expected.b) <= 4;
}

inline constexpr Rgba8 BLACK{0, 0, 0, 255}, WHITE{255, 255, 255, 255}, RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255},
    BLUE{0, 0, 255, 255};

/// A screen-space canvas in front of the test camera, one canvas unit a pixel: canvas point (0, 0) is the centre of
/// the picture.
class CanvasTest : public RenderTest {
protected:
    explicit CanvasTest(GraphicsMode mode = GraphicsMode::Offscreen) : RenderTest(mode) {}

    Camera* camera = AddCamera();
    Canvas* canvas = MakeCanvas("Canvas");

    Canvas* MakeCanvas(std::string name, Node* parent = nullptr) {
        Node* node = Node::CreateRect(std::move(name), parent);
        auto* made = node->AddComponent<Canvas>();
        made->worldCamera = camera;
        made->planeDistance = 5;
        return made;
    }
    Node* root() const { return canvas->node(); }

    /// A rectangle about `centre`, from its parent's centre.
    static Node* Box(Node* parent, Vec2 centre, Vec2 size, std::string name = "Box") {
        Node* node = Node::CreateRect(std::move(name), parent);
        node->rectTransform()->SetSizeDelta(size);
        node->rectTransform()->SetAnchoredPosition(centre);
        return node;
    }
    template <class T = Image>
    static T* Add(Node* parent, Vec2 centre, Vec2 size, const Color& color = COLOR_WHITE) {
        auto* graphic = Box(parent, centre, size, "Graphic")->AddComponent<T>();
        graphic->SetColor(color);
        return graphic;
    }
    /// Stretched over its parent.
    static void Stretch(Node* node) {
        node->rectTransform()->SetAnchorMin({0, 0});
        node->rectTransform()->SetAnchorMax({1, 1});
        node->rectTransform()->SetSizeDelta({0, 0});
        node->rectTransform()->SetAnchoredPosition({0, 0});
    }

    /// Runs a frame, which lays out the canvases and draws, and keeps the picture.
    void Draw() {
        Advance(1);
        _picture = Graphics::Screenshot();
    }
    /// From the lower left corner.
    Rgba8 At(int x, int y) const { return _picture.At(x, _picture.size.y - 1 - y); }

private:
    Pixels _picture;
};

}  // namespace stage
