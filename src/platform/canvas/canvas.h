#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/scene/component.h"
#include "platform/util/enum_names.h"

namespace stage {

class Graphic;
class RectTransform;

/// ScreenSpaceCamera: the canvas fills its camera's view at `planeDistance` in front of it, its rectangle the view's
/// size in pixels over the scale factor; it is drawn by that camera alone (by the main camera while it has none).
/// WorldSpace: the canvas stays where its node puts it and every camera that draws its layer draws it.
enum class RenderMode { ScreenSpaceCamera = 1, WorldSpace = 2 };
STAGE_ENUM_NAMES(RenderMode, ScreenSpaceCamera, WorldSpace);

/// Extra vertex channels a canvas hands its shaders.
enum AdditionalCanvasShaderChannels : uint32_t { CHANNELS_NONE = 0, CHANNEL_TEXCOORD1 = 1 };

/// Draws the graphics below its node, in hierarchy order, parents under children. A root canvas, and a nested one
/// that overrides sorting, is drawn as one piece of the camera's draw order at its sorting layer and order; a nested
/// canvas that does not override sorting is drawn as part of its parent's. Masks and rectangle clips reach down to the
/// next canvas that overrides sorting; canvas groups reach everything below them. Graphics are drawn only while the
/// camera draws their node's render layer. Main thread only.
class Canvas : public Component, public DrawSource {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    Ref<Camera> worldCamera;
    /// In world units in front of the camera, for ScreenSpaceCamera.
    float planeDistance = 100;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    /// For a nested canvas: sort by its own layer and order instead of its parent's. A root canvas always does.
    bool overrideSorting = false;
    uint32_t additionalShaderChannels = CHANNELS_NONE;
    /// Canvas units a screen pixel, where no CanvasScaler sets it; values at or below zero count as 1.
    float scaleFactor = 1;
    /// Sprite pixels a canvas unit.
    float referencePixelsPerUnit = 100;

    static constexpr auto FIELDS = std::tuple{Field("renderMode", &Canvas::renderMode),
                                              Field("worldCamera", &Canvas::worldCamera),
                                              Field("planeDistance", &Canvas::planeDistance),
                                              Field("sortingLayerName", &Canvas::sortingLayerName),
                                              Field("sortingOrder", &Canvas::sortingOrder),
                                              Field("overrideSorting", &Canvas::overrideSorting),
                                              Field("scaleFactor", &Canvas::scaleFactor),
                                              Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit)};

    /// No enabled canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    /// Drawn as a piece of its own: a root, or nested and overriding sorting.
    bool isSortingRoot() const { return isRootCanvas() || overrideSorting; }
    /// The canvas whose drawing order its graphics take their depths in: itself when it sorts on its own, else the
    /// nearest canvas above that does.
    const Canvas* sortingRoot() const;
    /// Whether it draws the graphic: the graphic's node is its own or below it. For a nested canvas this is what
    /// sets its graphics apart from the rest of its sorting root's.
    bool Draws(const Graphic& graphic) const;
    /// The camera that draws it, from the root canvas; null for world space or when there is none.
    Camera* drawCamera() const;
    /// The sorting layer's value and order it draws with: its own when it sorts on its own, else its parent's.
    int sortingLayerValue() const;
    int effectiveSortingOrder() const;
    /// The scale factor in use: the scaler's, or the field's.
    float effectiveScaleFactor() const;

    /// The graphics of its sorting root, in drawing order, as of the latest update; good within the present call. A
    /// nested canvas that sorts with its parent shares its parent's list: Draws picks its own from it.
    const std::vector<Graphic*>& graphics();

    /// Lays out every canvas now, as the canvas layout stage does: places the screen-space canvases, runs the pending
    /// layout work and builds the dirty meshes.
    static void ForceUpdateCanvases();
    /// The enabled canvases on active nodes, in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();
    /// Something drawn went away: canvases gather their graphics again before they next draw.
    static void MarkStale();

    void Collect(const Camera& camera, DrawList& list) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// One draw of a graphic, as the hierarchy above it leaves it, and where its vertices are kept in world space.
    struct Piece {
        Graphic* graphic = nullptr;
        float alpha = 1;
        StencilState stencil;
        int clip = -1;
        bool colorWrite = true;
        /// Its `maskable` when gathered, for a maskable graphic; a change either way gathers again.
        bool maskable = false;
        bool isMaskableGraphic = false;
        /// The versions of its transform's world matrix and of its mesh that its kept vertices were placed at.
        uint64_t worldAt = 0, meshAt = 0;
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    /// A rectangle clip, within the one at `parent`.
    struct Clip {
        RectTransform* rect = nullptr;
        int parent = -1;
    };
    /// A value that the gathering read from a component on or above its nodes and that nothing tells of when it
    /// changes: a group's alpha, a mask's showing its graphic, a nested canvas's sorting of its own.
    struct Watched {
        const Component* component = nullptr;
        uint8_t kind = 0;
        float value = 0;
        bool flag = false;
    };
    /// What the last gathering depended on, as the engine counts changes.
    struct GatherStamp {
        uint64_t stale = 0, hierarchy = 0, sizes = 0;
        float scale = 0;
        bool operator==(const GatherStamp&) const = default;
    };
    void _Place();
    GatherStamp _Stamp() const;
    /// Whether the last gathering still holds: nothing that it read has changed.
    bool _IsGathered() const;
    /// Gathers again unless the last gathering holds; then builds the meshes of graphics marked dirty since.
    void _Update();
    void _Gather();
    void _Visit(Node* node, Vec2 parentSize, float alpha, int stencilDepth, int clip, bool isTop, float scale);
    void _Watch(const Component* component, uint8_t kind, float value, bool flag) {
        _watched.push_back({component, kind, value, flag});
    }
    /// Brings the kept world-space vertices of the pieces up to date: only those whose transform or mesh changed.
    void _PlaceVertices();

    std::vector<Piece> _pieces;
    std::vector<Piece> _lastPieces;  // kept for its room
    std::vector<Clip> _clips;
    std::vector<PixelRect> _clipPixels;
    std::vector<Graphic*> _graphics;
    /// The rectangle that each of `_graphics` fills, as gathered.
    std::vector<Rect> _areas;
    std::vector<Watched> _watched;
    GatherStamp _gathered;
    uint64_t _builtAt = 0;  // the graphics' dirty version when their meshes were last built
    std::vector<Vertex> _placedVertices;
    std::vector<uint32_t> _placedIndices;
    mutable std::string _layerName;
    mutable int _layerValue = 0;
    mutable uint32_t _layerGeneration = 0;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
STAGE_ENUM_NAMES(ScaleMode, ConstantPixelSize, ScaleWithScreenSize);
/// How a screen whose shape differs from the reference resolution is met: Expand keeps the whole reference area
/// visible (the smaller ratio), Shrink fills the screen with it (the larger), MatchWidthOrHeight blends the two
/// sides' ratios logarithmically by `matchWidthOrHeight` (0 width, 1 height).
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
STAGE_ENUM_NAMES(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink);

/// Sets the scale factor of the root canvas on its node. Zero or negative sizes count as one pixel.
class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vec2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    /// For ConstantPixelSize.
    float scaleFactor = 1;
    float referencePixelsPerUnit = 100;

    static constexpr auto FIELDS = std::tuple{Field("uiScaleMode", &CanvasScaler::uiScaleMode),
                                              Field("referenceResolution", &CanvasScaler::referenceResolution),
                                              Field("screenMatchMode", &CanvasScaler::screenMatchMode),
                                              Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight),
                                              Field("scaleFactor", &CanvasScaler::scaleFactor),
                                              Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)};

    /// For a screen, or a camera's view, of that many pixels; always above zero.
    float ComputeScaleFactor(Vec2 screen) const;
};

/// Fades everything below its node by `alpha`, times the groups above unless `ignoreParentGroups`; changing it
/// rebuilds no mesh. `blocksRaycasts` off lets pointers through the graphics below it.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static constexpr auto FIELDS =
        std::tuple{Field("alpha", &CanvasGroup::alpha), Field("interactable", &CanvasGroup::interactable),
                   Field("blocksRaycasts", &CanvasGroup::blocksRaycasts),
                   Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)};

    /// False when an enabled group at or above the node blocks no raycasts, up to one that ignores its parents.
    static bool AllowsRaycasts(const Node* node);
    /// The same for `interactable`.
    static bool AllowsInteraction(const Node* node);
};

/// What lays out rectangles: the canvas layout stage calls SetLayoutHorizontal, then SetLayoutVertical, on each
/// enabled component of a node marked for rebuild that derives from this.
class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

class LayoutRebuilder {
public:
    /// The node's layout controllers run at the next canvas layout stage, parents before children, once each.
    static void MarkLayoutForRebuild(RectTransform* rect);
    /// Runs them now.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
};

}  // namespace stage
