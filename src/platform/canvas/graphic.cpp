/*
 * Keeps a graphic's mesh and settles when it must be built again. Setters only leave marks: a
 * vertex change sets the graphic's own flag and moves a counter shared by all graphics, while
 * layout and material changes go to the layout rebuilder and to a hook. The mesh is built later,
 * in _UpdateGeometry, which lets the graphic fill it, passes it through the enabled effects on the
 * node and then writes the second texture coordinates. Shadow and Outline are such effects and add
 * tinted, moved copies to the mesh.
 */
#include "platform/canvas/graphic.h"

#include "platform/canvas/canvas.h"
#include "platform/render/renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"

namespace stage {
namespace {

uint64_t& RebuildCounter() {
    static uint64_t count = 0;
    return count;
}

uint64_t& DirtyCounter() {
    static uint64_t count = 0;  // main thread only
    return count;
}

// Red, green and blue come from the effect alone; of the vertex's own colour just the alpha can
// count. Dividing the product by 255 keeps it within a byte: 128 and 128 give 16384 / 255, cut to
// 64.
Rgba8 Tinted(Rgba8 color, const Color& effect, bool useAlpha) {
    Rgba8 tinted = Rgba8::From(effect);
    if (useAlpha) tinted.a = static_cast<uint8_t>(tinted.a * color.a / 255);
    return tinted;
}

}  // namespace

void Graphic::SetColor(const Color& color) {
    _SetVertexField(_color, color);
}

const std::shared_ptr<Material>& Graphic::material() const {
    return _material ? _material : defaultMaterial();
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
    // Compares pointers, so editing the material already set and passing it again marks nothing.
    if (material == _material) return;
    _material = std::move(material);
    SetMaterialDirty();
}

const std::shared_ptr<Material>& Graphic::defaultMaterial() const {
    static const std::shared_ptr<Material>& ui = DefaultMaterial("Stage/UI");
    return ui;
}

Texture* Graphic::mainTexture() const {
    return Texture::White().get();
}

RectTransform* Graphic::rectTransform() const {
    return node()->rectTransform();
}

Canvas* Graphic::canvas() const {
    // The search starts at the graphic's own node and runs afresh on each call, passing over
    // canvases that are disabled.
    for (const Node* at = node(); at; at = at->parent()) {
        for (Component* component : at->components()) {
            if (auto* found = dynamic_cast<Canvas*>(component); found && found->isActiveAndEnabled()) return found;
        }
    }
    return nullptr;
}

RectTransform* Graphic::rootRectTransform() const {
    const Canvas* found = canvas();
    return found ? found->rootCanvas()->node()->rectTransform() : nullptr;
}

Rect Graphic::GetPixelAdjustedRect() const {
    const RectTransform* rect = rectTransform();
    return rect ? rect->rect() : Rect{};
}

void Graphic::SetVerticesDirty() {
    _verticesDirty = true;
    // Moves even when the flag was already set. It tells a canvas that some graphic needs
    // building, not which one.
    ++DirtyCounter();
}

uint64_t Graphic::_dirtyVersion() {
    return DirtyCounter();
}

void Graphic::SetMaterialDirty() {
    _OnMaterialDirty();
}

void Graphic::SetLayoutDirty() {
    if (RectTransform* rect = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::UpdateGeometry() {
    const Canvas* found = canvas();
    _UpdateGeometry(GetPixelAdjustedRect(), found ? found->effectiveScaleFactor() : 1.f);
}

void Graphic::_UpdateGeometry(const Rect& area, float scale) {
    if (!_verticesDirty && area == _builtRect && (!_rebuildOnScale || scale == _builtScale)) return;
    _builtRect = area;
    _builtScale = scale;
    // Cleared before the mesh is filled, so that a mark made while OnPopulateMesh or an effect
    // runs survives until the next update.
    _verticesDirty = false;
    _builtAt = ++RebuildCounter();
    _mesh.Clear();
    OnPopulateMesh(_mesh);
    for (Component* component : node()->components()) {
        if (auto* effect = dynamic_cast<BaseMeshEffect*>(component); effect && effect->isActiveAndEnabled()) {
            effect->ModifyMesh(_mesh);
        }
    }
    // Done after the effects, so that vertices they added or moved get coordinates too. For a
    // rectangle from (0, 0) to (100, 40) the centre is (50, 20), and a vertex at the origin gets
    // (-50, -20).
    const Vec2 centre = area.center();
    for (Vertex& vertex : _mesh.vertices()) vertex.uv1 = Vec2(vertex.position) - centre;
}

uint64_t Graphic::rebuildCount() {
    return RebuildCounter();
}

bool Graphic::Raycast(Vec2 screenPoint, const Camera* camera) const {
    const RectTransform* rect = rectTransform();
    return rect && RectangleContainsScreenPoint(*rect, screenPoint, camera);
}

void Graphic::OnPopulateMesh(VertexHelper& mesh) {
    const Rect area = GetPixelAdjustedRect();
    mesh.AddRect(area.min(), area.max(), {0, 0}, {1, 1}, _vertexColor());
}

void Graphic::OnEnable() {
    SetAllDirty();
}

void Graphic::OnDisable() {
    // Canvases hold plain pointers to the graphics they gathered, so besides losing its depth the
    // graphic has them gather again.
    _depth = -1;
    Canvas::MarkStale();
}

void BaseMeshEffect::_MarkGraphic() {
    if (auto* graphic = node()->GetComponent<Graphic>()) graphic->SetVerticesDirty();
}

void Shadow::SetEffectColor(const Color& color) {
    _effectColor = color;
    // There is no test for an equal value, unlike in Graphic::SetColor: setting the same colour
    // again also rebuilds the mesh.
    _MarkGraphic();
}

void Shadow::SetEffectDistance(Vec2 distance) {
    _effectDistance = distance;
    _MarkGraphic();
}

void Shadow::_AddCopy(VertexHelper& mesh, size_t vertexCount, size_t indexCount, Vec2 offset) const {
    // The copy goes first, so that it draws under what it shadows; the existing indices move past it.
    auto& vertices = mesh.vertices();
    auto& indices = mesh.indices();
    const auto shift = static_cast<uint32_t>(vertexCount);
    for (uint32_t& index : indices) index += shift;
    vertices.insert(vertices.begin(), vertices.end() - static_cast<std::ptrdiff_t>(vertexCount), vertices.end());
    for (size_t at = 0; at < vertexCount; ++at) {
        vertices[at].position += Vec3(offset, 0);
        vertices[at].color = Tinted(vertices[at].color, _effectColor, _useGraphicAlpha);
    }
    // The originals now start at `base`, and the last block of indices is theirs.
    const auto base = static_cast<uint32_t>(vertices.size() - vertexCount);
    indices.insert(indices.begin(), indices.end() - static_cast<std::ptrdiff_t>(indexCount), indices.end());
    for (size_t at = 0; at < indexCount; ++at) indices[at] -= base;
}

void Shadow::ModifyMesh(VertexHelper& mesh) {
    _AddCopy(mesh, mesh.vertices().size(), mesh.indices().size(), _effectDistance);
}

void Outline::ModifyMesh(VertexHelper& mesh) {
    // Both counts are taken before the loop because each call makes the mesh larger; read inside
    // it, they would take in the earlier copies as well.
    const size_t vertexCount = mesh.vertices().size();
    const size_t indexCount = mesh.indices().size();
    const Vec2 distance = effectDistance();
    // With the default distance (1, -1) the offsets are (1, -1), (1, 1), (-1, -1) and (-1, 1).
    for (Vec2 offset : {Vec2(distance.x, distance.y), Vec2(distance.x, -distance.y), Vec2(-distance.x, distance.y),
                        Vec2(-distance.x, -distance.y)}) {
        _AddCopy(mesh, vertexCount, indexCount, offset);
    }
}

STAGE_COMPONENT(Shadow);
STAGE_COMPONENT(Outline);

}  // namespace stage
