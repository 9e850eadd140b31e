#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/image.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"
#include "ui/atlas/tp_atlas.h"

namespace stage {

class SpriteRendererAgent;

/// Steps through the numbered sprites "<prefix><n>", n from `beginIndex` to `endIndex`, `playFrames` a second, at
/// most one step an engine frame. A looping sequence shows begin+1 ... end, begin, begin+1, ...; a sequence played
/// once shows begin+1 ... end−1 and rests on the first frame. It plays when enabled with `playOnAwake` and stops
/// (showing the first frame) when disabled. A derived widget shows each frame by name.
class TPFrameAnim : public Component {
public:
    enum class PlayType { Once = 0, Loop = 1 };
    enum class PlayState { None = 0, Play = 1, Stop = 2, Pause = 3 };

    PlayType playType = PlayType::Loop;
    std::string prefix;
    int beginIndex = 0, endIndex = 0;
    /// Frames a second; 0 or less never steps.
    int playFrames = 10;
    bool playOnAwake = true;

    static constexpr auto FIELDS =
        std::tuple{Field("playType", &TPFrameAnim::playType),     Field("prefix", &TPFrameAnim::prefix),
                   Field("beginIndex", &TPFrameAnim::beginIndex), Field("endIndex", &TPFrameAnim::endIndex),
                   Field("playFrames", &TPFrameAnim::playFrames), Field("playOnAwake", &TPFrameAnim::playOnAwake)};

    virtual void Play();
    virtual void Stop();
    /// Shows one named frame.
    virtual void SetSpriteName(std::string_view name) = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    PlayState playState() const { return _playState; }
    const std::vector<std::string>& spriteNames() const { return _spriteNames; }

protected:
    void _ShowIndexcSprite();
    /// Shows the frame of that number, when the sequence has it.
    void _ShowFrame(int index);

    float _interval = 0.1f;
    float _time = 0;
    int _currentIndex = 0;
    PlayState _playState = PlayState::None;
    std::vector<std::string> _spriteNames;
};

STAGE_ENUM_NAMES(TPFrameAnim::PlayType, Once, Loop);

/// A frame animation of a sprite renderer, shown through the node's sprite renderer agent.
class SpriteAnim : public TPFrameAnim {
public:
    void SetSpriteName(std::string_view name) override;
    void Awake() override;

private:
    Ref<SpriteRendererAgent> _spriteAgent;
};

/// Shows a named sprite of a language-aware atlas on the node's sprite renderer. The atlas is looked up once, when
/// first enabled: the authored one when it is the variant of the current language, else the base name's. Errors
/// are logged under this class's name and clear the sprite.
class SpriteRendererAgent : public Component {
public:
    const std::string& atlasName() const { return _atlasName; }
    /// Initialises first.
    const std::shared_ptr<TPAtlas>& atlas();
    /// Another atlas takes its names (none clears them and the sprite name) and clears the sprite.
    void SetAtlas(std::shared_ptr<TPAtlas> atlas);
    const std::string& spriteName() const { return _spriteName; }
    void SetSpriteName(std::string_view name) { _SetSpriteByName(name); }
    SpriteRenderer* spriteRenderer();
    std::shared_ptr<Sprite> sprite();

    void OnEnable() override;

private:
    void _InitAtlas();
    void _SetSpriteByName(std::string_view name);
    void _ClearSprite();

    std::shared_ptr<TPAtlas> _atlas;
    std::string _atlasPath, _atlasName, _spriteName;
    bool _isInit = false;
    Ref<SpriteRenderer> _spriteRenderer;

public:
    /// Declared last: the members it names must be declared before it.
    static constexpr auto FIELDS = std::tuple{
        Field("atlas", &SpriteRendererAgent::_atlas), Field("atlasPath", &SpriteRendererAgent::_atlasPath),
        Field("atlasName", &SpriteRendererAgent::_atlasName), Field("spriteName", &SpriteRendererAgent::_spriteName)};
};

/// Scrolls the texture of the node's sprite renderer by `speed` through the scrolling sprite shader, from its start
/// to its destruction.
class SpriteUVAnim : public Component {
public:
    Vec2 speed{5, 0};

    static constexpr auto FIELDS = std::tuple{Field("speed", &SpriteUVAnim::speed)};

    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Material> _material;
};

/// Repeats the texture of the node's raw image at one texel a UI unit and scrolls it along `direction`, one whole
/// texture every `loopTime` seconds for a direction of 1.
class MoveUVRect : public Component {
public:
    float loopTime = 1;
    Vec2 direction{0, 0};

    static constexpr auto FIELDS =
        std::tuple{Field("loopTime", &MoveUVRect::loopTime), Field("direction", &MoveUVRect::direction)};

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void SetUvHeigthAndWidth();

private:
    Ref<RawImage> rawImg;
    Ref<RectTransform> rectTransform;
};

}  // namespace stage
