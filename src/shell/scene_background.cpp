/*
 * Measures a background sprite and, once the camera is placed, raises a chosen node that would
 * otherwise lie below the camera's edge.
 */
#include "shell/scene_background.h"

#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/node.h"

namespace stage {

STAGE_COMPONENT(SceneBackGround);

SpriteRenderer* SceneBackGround::spriteRenderer() {
    if (!_spriteRenderer) _spriteRenderer = Ref<SpriteRenderer>(GetComponent<SpriteRenderer>());
    return _spriteRenderer.Get();
}

Vec2 SceneBackGround::size() {
    const SpriteRenderer* renderer = spriteRenderer();
    if (!renderer) return Vec2(0);
    const Vec3 extent = renderer->bounds().size();
    return {extent.x, extent.y};
}

void SceneBackGround::OnFitComplete(const Camera& camera) {
    Transform* top = _topTrans.Get();
    if (!top) return;
    // With the camera at y 1, an offset of 0.5 and an orthographicSize of 10 the edge is 6.5: a
    // node at 4 rises to it, one at 7 stays.
    const float edge = camera.transform()->position().y + _topOffset + camera.orthographicSize * 0.5f;
    Vec3 position = top->position();
    if (position.y >= edge) return;
    position.y = edge;
    top->SetPosition(position);
}

}  // namespace stage
