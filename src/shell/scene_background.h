#pragma once

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace stage {

class Camera;
class SpriteRenderer;

/// A background sprite of a scene: what it covers, and a node above it kept on screen once the camera is placed.
class SceneBackGround : public Component {
public:
    bool isBottomPivot() const { return _isBottomPivot; }
    float camWidthScale() const { return _camWidthScale; }
    Vec3 position() const { return transform()->position(); }
    Vec3 localScale() const { return transform()->localScale(); }
    /// Width and height of the sprite's world bounds; zero without a sprite renderer.
    Vec2 size();
    /// The node's sprite renderer, looked up while not yet found.
    SpriteRenderer* spriteRenderer();
    /// Lifts the top node to the camera's top edge plus the offset when it lies below it; x and z stay.
    void OnFitComplete(const Camera& camera);

    void Awake() override { spriteRenderer(); }

private:
    bool _isBottomPivot = false;
    float _camWidthScale = 1;
    Ref<Transform> _topTrans;
    float _topOffset = 0;
    Ref<SpriteRenderer> _spriteRenderer;

public:
    static constexpr auto FIELDS =
        std::tuple{Field("_isBottomPivot", &SceneBackGround::_isBottomPivot),
                   Field("_camWidthScale", &SceneBackGround::_camWidthScale),
                   Field("_topTrans", &SceneBackGround::_topTrans), Field("_topOffset", &SceneBackGround::_topOffset)};
};

}  // namespace stage
