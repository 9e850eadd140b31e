/*
 * Keeps one shared list of the enabled colliders, joined in OnEnable and left in OnDisable, and
 * works out their world boxes on demand.
 */
#include "platform/scene/box_collider.h"

#include <algorithm>

#include "platform/scene/transform.h"
#include "platform/util/immortal.h"

namespace stage {

namespace {

std::vector<BoxCollider*>& Enabled() {
    return Immortal<std::vector<BoxCollider*>>();
}

}  // namespace

BoxCollider::Bounds BoxCollider::bounds() const {
    const Mat4& toWorld = transform()->localToWorldMatrix();
    const Vec3 half = glm::abs(size) * 0.5f;
    // Starts inside out, so that the first corner sets both ends.
    Bounds box{Vec3(1e30f), Vec3(-1e30f)};
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of `corner` choose the sides: 5 is binary 101, so +x, -y, +z.
        const Vec3 sign((corner & 1) ? 1.f : -1.f, (corner & 2) ? 1.f : -1.f, (corner & 4) ? 1.f : -1.f);
        const Vec3 point(toWorld * Vec4(center + sign * half, 1));
        box.min = glm::min(box.min, point);
        box.max = glm::max(box.max, point);
    }
    return box;
}

const std::vector<BoxCollider*>& BoxCollider::all() {
    // This is the live list: enabling or disabling a collider while walking it can invalidate
    // iterators.
    return Enabled();
}

void BoxCollider::OnEnable() {
    Enabled().push_back(this);
}

void BoxCollider::OnDisable() {
    std::erase(Enabled(), this);
}

STAGE_COMPONENT(BoxCollider);

}  // namespace stage
