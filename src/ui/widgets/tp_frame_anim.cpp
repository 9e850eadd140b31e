/*
 * Steps sprite sequences by frame rate, shows named sprites from a language-dependent atlas, and
 * scrolls textures. In an animation, Awake builds the frame names, Update gathers time, and each
 * due step goes through _ShowFrame to SetSpriteName, which SpriteAnim hands to the agent on its
 * node. The agent settles its atlas once, before the first lookup, and sets the found sprite on
 * the renderer. The two scrolling components work apart from this: one gives its speeds to a
 * shader material, the other moves the image's UV rectangle from Update.
 */
#include "ui/widgets/tp_frame_anim.h"

#include <cmath>
#include <limits>

#include "base/util/log.h"
#include "platform/engine/clock.h"
#include "platform/render/texture.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "services/multi_lang_mgr.h"
#include "services/shader_mgr.h"

namespace stage {

// Frame animations.

void TPFrameAnim::Awake() {
    // 10 frames a second give 0.1 s. The gathered time never reaches an infinite interval, so such
    // a sequence stays on its first frame.
    _interval = playFrames > 0 ? 1.0f / static_cast<float>(playFrames) : std::numeric_limits<float>::infinity();
    _spriteNames.clear();
    // 64-bit, so that a last frame of INT_MAX ends the loop.
    for (int64_t index = beginIndex; index <= endIndex; ++index)
        _spriteNames.push_back(Format("{0}{1}", prefix, index));
    if (!_spriteNames.empty()) SetSpriteName(_spriteNames.front());
}

void TPFrameAnim::OnEnable() {
    if (playOnAwake) Play();
}

void TPFrameAnim::OnDisable() {
    Stop();
}

void TPFrameAnim::Play() {
    if (_playState == PlayState::Play) return;
    _time = 0;
    // Awake and Stop show the first frame, so the first step goes to the one after it.
    _currentIndex = beginIndex + 1;
    _playState = PlayState::Play;
}

void TPFrameAnim::Stop() {
    if (_playState == PlayState::Stop) return;
    _time = 0;
    _currentIndex = beginIndex;
    // Set before the frame is shown: if showing it disables the component, the nested Stop returns
    // at once.
    _playState = PlayState::Stop;
    _ShowFrame(beginIndex);
}

void TPFrameAnim::Update() {
    if (_playState != PlayState::Play) return;
    _time += Clock::deltaTime();
    if (_time < _interval) return;
    // Time beyond the interval is dropped, not carried over: at 0.1 s with engine frames of 0.06
    // s, steps come 0.12 s apart.
    _time = 0;
    _ShowIndexcSprite();
}

void TPFrameAnim::_ShowFrame(int index) {
    // Widened before subtracting, so that distant indices cannot overflow. With begin 1 and end 3,
    // index 3 is slot 2; an index outside the sequence, such as 2 when begin and end are both 1,
    // leaves the sprite as it is.
    const int64_t slot = int64_t{index} - beginIndex;
    if (slot >= 0 && slot < static_cast<int64_t>(_spriteNames.size())) {
        SetSpriteName(_spriteNames[static_cast<size_t>(slot)]);
    }
}

void TPFrameAnim::_ShowIndexcSprite() {
    _ShowFrame(_currentIndex);
    // Showing a frame may disable the component, which stops it.
    if (_playState != PlayState::Play) return;
    if (_currentIndex >= endIndex) {
        if (playType == PlayType::Once) {
            // With frames 1 to 3, the step that shows 3 puts 1 back within the same call.
            Stop();
        } else {
            _currentIndex = beginIndex;
        }
        return;
    }
    ++_currentIndex;
}

void SpriteAnim::Awake() {
    // Must come before the base Awake, which already shows the first frame through this agent.
    _spriteAgent = GetComponent<SpriteRendererAgent>();
    TPFrameAnim::Awake();
}

void SpriteAnim::SetSpriteName(std::string_view name) {
    if (SpriteRendererAgent* agent = _spriteAgent.Get()) agent->SetSpriteName(name);
}

// The sprite renderer agent.

SpriteRenderer* SpriteRendererAgent::spriteRenderer() {
    if (!_spriteRenderer) _spriteRenderer = GetComponent<SpriteRenderer>();
    return _spriteRenderer.Get();
}

std::shared_ptr<Sprite> SpriteRendererAgent::sprite() {
    SpriteRenderer* renderer = spriteRenderer();
    return renderer ? renderer->sprite : nullptr;
}

const std::shared_ptr<TPAtlas>& SpriteRendererAgent::atlas() {
    _InitAtlas();
    return _atlas;
}

void SpriteRendererAgent::SetAtlas(std::shared_ptr<TPAtlas> atlas) {
    if (atlas == _atlas) return;
    _atlas = std::move(atlas);
    if (_atlas) {
        // The names follow the atlas because _InitAtlas resolves the language variant from them.
        _atlasName = _atlas->orgAtlasName();
        _atlasPath = _atlas->atlasPath();
    } else {
        _atlasName.clear();
        _atlasPath.clear();
        _spriteName.clear();
    }
    _ClearSprite();
}

void SpriteRendererAgent::OnEnable() {
    _InitAtlas();
}

void SpriteRendererAgent::_InitAtlas() {
    if (_isInit) return;
    // Set first, as _SetSpriteByName below calls this method again. A failed load is therefore not
    // retried.
    _isInit = true;
    if (_atlas) {
        std::string bundle, variant;
        MultiLangMgr::GetRunTimeAsset(_atlasPath, _atlasName, bundle, variant);
        if (_atlas->atlasName() == variant) return;
    }
    if (auto loaded = TPAtlasMgr::LoadAtlas(_atlasPath, _atlasName)) {
        _atlas = std::move(loaded);
        // Passes a copy, since the callee assigns _spriteName while still holding a view of its
        // argument.
        if (!_spriteName.empty()) _SetSpriteByName(std::string(_spriteName));
    }
}

void SpriteRendererAgent::_SetSpriteByName(std::string_view name) {
    _InitAtlas();
    if (!_atlas) {
        _ClearSprite();
        Log::Err<SpriteRendererAgent>("SetSprite[name = {0}] failed, atlas is null!", name);
        return;
    }
    if (name.empty()) {
        _ClearSprite();
        Log::Err<SpriteRendererAgent>("SpriteName is null or empty!");
        return;
    }
    SpriteRenderer* renderer = spriteRenderer();
    // The name alone is not enough: after SetAtlas the name may be unchanged while the sprite was
    // cleared, and it must then be looked up in the new atlas.
    if (renderer && renderer->sprite && _spriteName == name) return;
    const TPSpriteData* data = _atlas->GetSpriteData(name);
    if (data && data->sprite) {
        _spriteName = name;
        if (renderer) renderer->sprite = data->sprite;
        return;
    }
    _ClearSprite();
    Log::Err<SpriteRendererAgent>("Sprite[{0}-->{1}] is not exist or null", _atlas->name(), name);
}

void SpriteRendererAgent::_ClearSprite() {
    if (SpriteRenderer* renderer = spriteRenderer()) renderer->sprite = nullptr;
}

// Texture scrolling.

void SpriteUVAnim::Start() {
    auto* renderer = GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->sprite) return;
    _material = ShaderMgr::GetMaterial("Game/Sprites/Sprites-UV");
    if (!_material) return;
    _material->SetFloat(ShaderMgr::ID_SPEEDX, speed.x);
    _material->SetFloat(ShaderMgr::ID_SPEEDY, speed.y);
    renderer->sharedMaterial = _material;
}

void SpriteUVAnim::OnDestroy() {
    ShaderMgr::ReleaseMaterial(std::move(_material));
}

void MoveUVRect::Awake() {
    rawImg = GetComponent<RawImage>();
    rectTransform = node()->rectTransform();
}

void MoveUVRect::OnEnable() {
    SetUvHeigthAndWidth();
}

namespace {

/// The rectangle reaches past the texture's edge as it scrolls: the texture must repeat there, not smear its edge.
void Repeat(const RawImage& image) {
    if (image.texture() && image.texture()->wrap() != TextureWrap::Repeat)
        image.texture()->SetWrap(TextureWrap::Repeat);
}

}  // namespace

void MoveUVRect::SetUvHeigthAndWidth() {
    RawImage* image = rawImg.Get();
    RectTransform* rect = rectTransform.Get();
    if (!image || !rect || !image->texture()) return;
    Repeat(*image);
    const Vec2 texture(image->texture()->size());
    if (texture.x <= 0 || texture.y <= 0) return;
    Rect uv = image->uvRect();
    // A rectangle 256 units wide over a texture 128 texels wide gives 2, so the texture shows
    // twice across.
    uv.width = rect->rect().width / texture.x;
    uv.height = rect->rect().height / texture.y;
    image->SetUVRect(uv);
}

void MoveUVRect::Update() {
    RawImage* image = rawImg.Get();
    if (!image || loopTime == 0) return;
    Repeat(*image);
    Rect uv = image->uvRect();
    // The share of a whole texture to move in this frame: 0.02 s with a loopTime of 2 gives 0.01.
    // A loopTime of 0 has returned above, before the division.
    const float step = Clock::deltaTime() / loopTime;
    uv.x += step * direction.x;
    uv.y += step * direction.y;
    // On a repeating texture, an offset one whole texture less shows the same picture, so 1.004
    // becomes 0.004 without a visible jump.
    if (uv.x >= 1) uv.x -= 1;
    if (uv.y >= 1) uv.y -= 1;
    image->SetUVRect(uv);
}

STAGE_COMPONENT(SpriteAnim);
STAGE_COMPONENT(SpriteRendererAgent);
STAGE_COMPONENT(SpriteUVAnim);
STAGE_COMPONENT(MoveUVRect);

}  // namespace stage
