/*
 * Plays a controller's states on the nodes below an animator, keeping for each layer a current
 * state, a time in seconds and the tracks bound to nodes. _Bind sets those layers up whenever the
 * controller differs from the one last taken up, so Advance, _Play and the state query call it
 * before they touch _layers. _Play looks a state up by hash and _Enter makes it current; Advance
 * then moves each layer's time on and has _Write evaluate the tracks at it. AdvanceAll does this
 * for the animators that OnEnable has listed and OnDisable has not taken out.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/engine/clock.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "platform/util/console.h"
#include "platform/util/error.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"

namespace stage {

namespace {

/// The animators that are on, in the order that they were enabled.
std::vector<Ref<Animator>>& Playing() {
    return Immortal<std::vector<Ref<Animator>>>();
}

// A state with no clip, or with one of length 0, counts as one second long, so the result can be
// divided by: 0.5 seconds into such a state is a normalised time of 0.5.
float LengthOf(const AnimatorController::State& state) {
    return state.clip && state.clip->length > 0 ? state.clip->length : 1.f;
}

/// The value of the first key at or before `time`; the first key's before them all.
const std::shared_ptr<Sprite>& SpriteAt(const std::vector<AnimationClip::SpriteKey>& keys, float time) {
    // The keys must not be empty and their times must rise. With keys at 0, 0.5 and 1, a time of
    // 0.7 stops at index 1; of two keys at the same time the later is taken.
    size_t index = 0;
    while (index + 1 < keys.size() && keys[index + 1].time <= time) ++index;
    return keys[index].sprite;
}

// Starts from the value handed in and replaces only the channels that have a curve, so a track
// with y alone leaves x and z as given. N must not exceed the four channels of a track.
template <int N, class Vector>
Vector Override(Vector value, const AnimationClip::Track& track, float time) {
    for (int channel = 0; channel < N; ++channel) {
        if (track.channels[channel]) value[channel] = track.channels[channel]->Evaluate(time);
    }
    return value;
}

}  // namespace

void Animator::AdvanceAll() {
    // A snapshot: an animator may switch others, or itself, off while it writes.
    const std::vector<Ref<Animator>> animators = Playing();
    const float seconds = Clock::deltaTime();
    for (const Ref<Animator>& held : animators) {
        Animator* animator = held.Get();
        // Asked again here because an animator written earlier in the pass may have switched this
        // one off. One that is enabled during the pass is not in the snapshot and waits for the
        // next call.
        if (animator && animator->isActiveAndEnabled()) Guarded([&] { animator->Advance(seconds); });
    }
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    // The info of a layer that plays nothing has both hashes 0, which must not match a name whose
    // hash happens to be 0.
    if (nameHash == 0 && fullPathHash == 0) return false;
    const int hash = Animator::StringToHash(name);
    return hash == nameHash || hash == fullPathHash;
}

int Animator::StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    // FNV-1a in unsigned arithmetic, which wraps at 32 bits. The cast to uint8_t stops bytes above
    // 127 from being sign-extended where char is signed, which would change the hash.
    for (const char byte : name) hash = (hash ^ static_cast<uint8_t>(byte)) * 16777619u;
    return std::bit_cast<int>(hash);
}

int Animator::layerCount() const {
    return controller ? static_cast<int>(controller->layers.size()) : 0;
}

std::string Animator::GetLayerName(int layer) const {
    return layer >= 0 && layer < layerCount() ? controller->layers[static_cast<size_t>(layer)].name : "";
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    for (int layer = 0; layer < layerCount(); ++layer) {
        if (controller->layers[static_cast<size_t>(layer)].name == layerName) return layer;
    }
    return -1;
}

bool Animator::HasState(int layer, int stateHash) const {
    if (layer < 0 || layer >= layerCount()) return false;
    const auto& states = controller->layers[static_cast<size_t>(layer)].states;
    return std::any_of(states.begin(), states.end(), [&](const AnimatorController::State& state) {
        return state.nameHash == stateHash || state.fullPathHash == stateHash;
    });
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!_Play(StringToHash(stateName), layer, normalizedTime)) {
        _Warn(Format("there is no state \"{0}\"{1}", stateName,
                     layer >= 0 ? Format(" on layer {0}", layer) : std::string()));
    }
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!_Play(stateHash, layer, normalizedTime)) _Warn(Format("there is no state of the hash {0}", stateHash));
}

bool Animator::_Play(int stateHash, int layer, float normalizedTime) {
    _Bind();
    // A negative layer searches them all from 0. One out of range searches none: layer 5 of 2
    // gives a last of 1 while the loop starts at 5, so the result is false. Without a controller
    // last is -1.
    const int last = layer < 0 ? layerCount() - 1 : std::min(layer, layerCount() - 1);
    for (int index = std::max(layer, 0); index <= last; ++index) {
        const auto& states = controller->layers[static_cast<size_t>(index)].states;
        for (size_t state = 0; state < states.size(); ++state) {
            if (states[state].nameHash == stateHash || states[state].fullPathHash == stateHash) {
                _Enter(index, static_cast<int>(state), normalizedTime);
                return true;
            }
        }
    }
    return false;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    // Binding first means that a controller just assigned is already reported in its default
    // states, before the next Advance.
    _Bind();
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return {};
    const LayerPlay& play = _layers[static_cast<size_t>(layer)];
    if (play.state < 0) return {};
    const auto& state = controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(play.state)];
    const float length = LengthOf(state);
    // The time is not wrapped: 3 seconds into a looping clip of 2 seconds gives 1.5. The speed is
    // the state's own, without the animator's.
    return {state.nameHash, state.fullPathHash, static_cast<float>(play.time / length),
            length,         state.speed,        state.clip && state.clip->loop};
}

void Animator::Advance(float seconds) {
    _Bind();
    for (size_t layer = 0; layer < _layers.size(); ++layer) {
        LayerPlay& play = _layers[layer];
        if (play.state < 0) continue;
        // The stored seconds already include both speeds: a step of 0.1 at an animator speed of 2
        // and a state speed of 0.5 adds 0.1.
        if (!play.isFresh) {
            play.time += static_cast<double>(seconds) * speed *
                         controller->layers[layer].states[static_cast<size_t>(play.state)].speed;
        }
        play.isFresh = false;
        _Write(play);
    }
}

void Animator::OnEnable() {
    // Changes nothing if a state was played while the animator was off, since _Play has bound the
    // controller by then; that state is kept.
    _Bind();
    Playing().push_back(this);
}

void Animator::OnDisable() {
    // Shown again, it starts over from the default states, or from what is played meanwhile.
    _bound = nullptr;
    _layers.clear();
    auto& playing = Playing();
    playing.erase(std::remove(playing.begin(), playing.end(), Ref<Animator>(this)), playing.end());
}

void Animator::_Bind() const {
    // Only the pointer is compared, so layers changed inside the same controller are not taken up.
    // A controller set to null leaves no layers.
    if (controller.get() == _bound) return;
    _bound = controller.get();
    _layers.assign(static_cast<size_t>(layerCount()), LayerPlay{});
    for (int layer = 0; layer < layerCount(); ++layer) {
        const int first = controller->layers[static_cast<size_t>(layer)].defaultState;
        if (first >= 0) _Enter(layer, first, 0);
    }
}

void Animator::_Enter(int layer, int state, float normalizedTime) const {
    LayerPlay& play = _layers[static_cast<size_t>(layer)];
    const auto& entered = controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    const bool keepsTime = play.state == state && std::isinf(normalizedTime) && normalizedTime < 0;
    play.isFresh = true;
    if (keepsTime) return;
    // 0.5 in a clip of 2 seconds starts at 1 second. NaN and the infinities start at 0; values
    // above 1 stay as they are, for _Write to wrap or clamp.
    play.time = std::isfinite(normalizedTime) ? static_cast<double>(normalizedTime) * LengthOf(entered) : 0.0;
    // Nodes and components are looked up only when the state changes, so playing the current state
    // at another time reuses its bindings.
    if (play.state == state) return;
    play.state = state;
    play.bindings.clear();
    if (!entered.clip) return;
    for (const AnimationClip::Track& track : entered.clip->tracks) {
        // Points into the clip's own tracks, so the clip must outlive the binding; the
        // controller's state holds it.
        Binding binding{&track};
        Node* target = node()->Find(track.path);
        if (!target) continue;
        binding.node = target;
        if (!track.component.empty()) {
            const auto found =
                std::find_if(target->components().begin(), target->components().end(),
                             [&](Component* component) { return component->componentClass().name == track.component; });
            if (found == target->components().end()) continue;
            binding.component = *found;
            binding.access = AnimatedComponents::Find(track.component);
        }
        play.bindings.push_back(binding);
    }
}

void Animator::_Write(LayerPlay& play) {
    // The index is recovered from the address, so `play` must be an element of _layers and not a
    // copy.
    const size_t layer = static_cast<size_t>(&play - _layers.data());
    const AnimationClip* clip = controller->layers[layer].states[static_cast<size_t>(play.state)].clip.get();
    if (!clip) return;
    const double length = clip->length;
    double at = play.time;
    if (clip->loop && length > 0) {
        // fmod keeps the sign of the time, which a negative speed can take below 0: -0.5 in a clip
        // of 2 seconds becomes 1.5. A time of exactly 2 becomes 0.
        at = std::fmod(at, length);
        if (at < 0) at += length;
    } else {
        // A looping clip of length 0 comes here too, since fmod by 0 would give NaN.
        at = std::clamp(at, 0.0, length);
    }
    const auto time = static_cast<float>(at);
    for (const Binding& binding : play.bindings) {
        Node* target = binding.node.Get();
        if (!target) continue;
        const AnimationClip::Track& track = *binding.track;
        Transform* placed = target->transform();
        switch (track.kind) {
            case AnimatedKind::LocalPosition:
                // Reading the present position first lets an axis without a curve keep what an
                // earlier layer wrote.
                placed->SetLocalPosition(Override<3>(placed->localPosition(), track, time));
                break;
            case AnimatedKind::LocalEulerAngles: {
                // Angles read back from a rotation may differ from those written: read only what is not animated.
                const bool whole = track.channels[0] && track.channels[1] && track.channels[2];
                placed->SetLocalEulerAngles(Override<3>(whole ? Vec3(0) : placed->localEulerAngles(), track, time));
                break;
            }
            case AnimatedKind::LocalScale:
                placed->SetLocalScale(Override<3>(placed->localScale(), track, time));
                break;
            case AnimatedKind::Active: {
                // Channel 0 must hold the curve. A value of exactly 0.5 reads as off.
                const bool active = track.channels[0]->Evaluate(time) > 0.5f;
                if (active != target->activeSelf()) target->SetActive(active);
                break;
            }
            case AnimatedKind::Color:
            case AnimatedKind::Sprite: {
                Component* component = binding.component.Get();
                const auto* access = static_cast<const AnimatedComponents::Access*>(binding.access);
                // The access is null when AnimatedComponents knows nothing of the class; such a
                // track is passed over.
                if (!component || !access) break;
                if (track.kind == AnimatedKind::Sprite) {
                    access->setSprite(*component, SpriteAt(track.sprites, time));
                } else {
                    const Color color = access->getColor(*component);
                    const Vec4 channels = Override<4>(Vec4(color.r, color.g, color.b, color.a), track, time);
                    access->setColor(*component, {channels.r, channels.g, channels.b, channels.a});
                }
                break;
            }
        }
    }
}

void Animator::_Warn(std::string_view what) const {
    Console::Warn(Format("Animator on \"{0}\": {1}", node() ? node()->name() : std::string("?"), what));
}

STAGE_COMPONENT(Animator);

}  // namespace stage
