#pragma once

#include <cstdint>
#include <memory>

#include "platform/canvas/vertex_helper.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/render/material.h"
#include "platform/render/shader_properties.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace stage {

class Camera;
class Canvas;
class RectTransform;

/// The base of everything that a canvas draws: a mesh in the node's rectangle, tinted by `color`, with a material
/// (by default "Stage/UI") and a texture. The mesh is kept and built again only when it is marked dirty or the
/// rectangle's size changes, in the canvas layout stage of the frame; moving, turning, fading by a canvas group or
/// clipping the graphic rebuilds nothing.
///
/// A derived graphic fills the mesh in OnPopulateMesh, in its rectangle's own units, and names its texture in
/// mainTexture; a text graphic fills it with glyph quads and names its glyph page. Every vertex's second texture
/// coordinate is then set to its position from the rectangle's centre, which the guide mask shader reads. Main thread
/// only.
class Graphic : public Component {
public:
    /// Whether pointer raycasts may hit it; the event system reads it together with `rectTransform`, `depth` and the
    /// canvas's sorting and camera.
    bool raycastTarget = true;

    const Color& color() const { return _color; }
    void SetColor(const Color& color);
    float alpha() const { return _color.a; }
    void SetAlpha(float alpha) { SetColor(_color.WithAlpha(alpha)); }

    /// The material set on it, or the default one.
    const std::shared_ptr<Material>& material() const;
    /// Null goes back to the default.
    void SetMaterial(std::shared_ptr<Material> material);
    /// Whether a material of its own is set, rather than the default drawing.
    bool hasOwnMaterial() const { return _material != nullptr; }
    /// What draws when no material is set.
    virtual const std::shared_ptr<Material>& defaultMaterial() const;
    /// Drawn as _MainTex: white unless a derived graphic names another. Never null.
    virtual Texture* mainTexture() const;
    /// The part of the texture that shaders reading _SpriteRect see: lower left u, v, width, height.
    virtual Vec4 spriteRect() const { return {0, 0, 1, 1}; }
    /// Values laid over the material for this graphic alone, such as an alpha texture; null when none.
    virtual const PropertyBlock* propertyBlock() const { return nullptr; }

    /// Null when the node has a plain Transform.
    RectTransform* rectTransform() const;
    /// The nearest enabled canvas at or above the node, or null.
    Canvas* canvas() const;
    /// The rectangle of the root canvas above it, or null.
    RectTransform* rootRectTransform() const;
    /// Its place in the drawing order of its canvas at the last canvas update; -1 when it was not drawn.
    int depth() const { return _depth; }
    /// The rectangle that the mesh fills.
    Rect GetPixelAdjustedRect() const;

    void SetVerticesDirty();
    void SetMaterialDirty();
    /// Asks for the layout of the node's rectangle to be worked out again.
    void SetLayoutDirty();
    void SetAllDirty();
    /// Builds the mesh now when it is dirty or the rectangle has changed size; the canvas calls it before drawing.
    void UpdateGeometry();
    /// The mesh as last built.
    const VertexHelper& mesh() const { return _mesh; }
    /// Meshes built since the start of the run, by every graphic.
    static uint64_t rebuildCount();

    /// Whether a screen point seen through `camera` hits it: within the rectangle (null camera: the screen is the
    /// world). Derived graphics may refine it.
    virtual bool Raycast(Vec2 screenPoint, const Camera* camera) const;
    /// Sizes the rectangle to the content's own size, where the graphic has one.
    virtual void SetNativeSize() {}

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Fills the mesh, in the rectangle's units: by default one quad over the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& mesh);
    /// Called when the material is marked dirty, for graphics that hand their material on.
    virtual void _OnMaterialDirty() {}
    /// Stores `value` in `field` and marks the vertices dirty, when it differs.
    template <class T>
    void _SetVertexField(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        SetVerticesDirty();
    }
    /// The colour of the vertices: `color` as bytes.
    Rgba8 _vertexColor() const { return Rgba8::From(_color); }
    /// Set by a graphic whose mesh depends on its canvas's scale factor, such as a text drawn at its screen size: a
    /// change of the factor alone builds it again.
    bool _rebuildOnScale = false;

private:
    friend class Canvas;
    void _UpdateGeometry(const Rect& area, float scale);
    /// Moves whenever any graphic's vertices are marked dirty.
    static uint64_t _dirtyVersion();

    Color _color;
    std::shared_ptr<Material> _material;
    VertexHelper _mesh;
    Rect _builtRect{0, 0, -1, -1};
    float _builtScale = 0;
    /// Which build of all graphics' made the present mesh; 0 before the first.
    uint64_t _builtAt = 0;
    bool _verticesDirty = true;
    int _depth = -1;

public:
    /// Declared last: the members it names must be declared before it.
    static constexpr auto FIELDS = std::tuple{Field("color", &Graphic::_color), Field("material", &Graphic::_material),
                                              Field("raycastTarget", &Graphic::raycastTarget)};
};

/// A graphic that masks and rectangle clips apply to, unless `maskable` is off, with two 32-bit flag words for the
/// widgets built on it: one for the run, and one saved with the template. Flag n is bit n; n counts modulo 32.
class MaskableGraphic : public Graphic {
public:
    bool maskable = true;

    bool IsFlag(int flag) const { return (_flag >> (flag & 31) & 1u) != 0; }
    void SetFlag(int flag) { _flag |= 1u << (flag & 31); }
    void RemoveFlag(int flag) { _flag &= ~(1u << (flag & 31)); }
    void UpdateFlag(int flag, bool on) { on ? SetFlag(flag) : RemoveFlag(flag); }
    uint32_t flag() const { return _flag; }

    bool IsSerializeFlag(int flag) const { return (serializeFlag() >> (flag & 31) & 1u) != 0; }
    void SetSerializeFlag(int flag) { _serializeFlag = static_cast<int>(serializeFlag() | 1u << (flag & 31)); }
    void RemoveSerializeFlag(int flag) { _serializeFlag = static_cast<int>(serializeFlag() & ~(1u << (flag & 31))); }
    void UpdateSerializeFlag(int flag, bool on) { on ? SetSerializeFlag(flag) : RemoveSerializeFlag(flag); }
    uint32_t serializeFlag() const { return static_cast<uint32_t>(_serializeFlag); }

private:
    uint32_t _flag = 0;
    int _serializeFlag = 0;  // saved as a number: the bits of a 32-bit word

public:
    /// Declared last: the members it names must be declared before it.
    static constexpr auto FIELDS =
        std::tuple_cat(Graphic::FIELDS, std::tuple{Field("maskable", &MaskableGraphic::maskable),
                                                   Field("serializeFlag", &MaskableGraphic::_serializeFlag)});
};

/// A modifier of the mesh of the graphic on its node: it runs, in component order, each time the graphic builds its
/// mesh, while it is enabled. Enabling or disabling it rebuilds the graphic's mesh.
class BaseMeshEffect : public Component {
public:
    virtual void ModifyMesh(VertexHelper& mesh) = 0;

    void OnEnable() override { _MarkGraphic(); }
    void OnDisable() override { _MarkGraphic(); }

protected:
    /// Marks the graphic's vertices dirty: call it whenever a setting changes.
    void _MarkGraphic();
};

/// A copy of the mesh under it, moved by `effectDistance` and coloured `effectColor` (times each vertex's alpha when
/// `useGraphicAlpha`).
class Shadow : public BaseMeshEffect {
public:
    const Color& effectColor() const { return _effectColor; }
    void SetEffectColor(const Color& color);
    Vec2 effectDistance() const { return _effectDistance; }
    void SetEffectDistance(Vec2 distance);
    bool useGraphicAlpha() const { return _useGraphicAlpha; }

    void ModifyMesh(VertexHelper& mesh) override;

protected:
    /// Puts a coloured copy of the first `count` vertices and their triangles, moved by `offset`, before the mesh.
    void _AddCopy(VertexHelper& mesh, size_t vertexCount, size_t indexCount, Vec2 offset) const;

private:
    Color _effectColor{0, 0, 0, 0.5f};
    Vec2 _effectDistance{1, -1};
    bool _useGraphicAlpha = true;

public:
    /// Declared last: the members it names must be declared before it.
    static constexpr auto FIELDS =
        std::tuple{Field("effectColor", &Shadow::_effectColor), Field("effectDistance", &Shadow::_effectDistance),
                   Field("useGraphicAlpha", &Shadow::_useGraphicAlpha)};
};

/// Four shadows, one to each diagonal, around the mesh.
class Outline : public Shadow {
public:
    void ModifyMesh(VertexHelper& mesh) override;
};

}  // namespace stage
