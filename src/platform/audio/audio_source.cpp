/*
 * Shares a limited set of device voices among the sources, while each source's play time comes
 * from the clock and not from the device. Play takes a voice through Audio::_TakeVoice and hands
 * the clip to the device; Update later frees the voices of ended sources. A slot in the shared
 * voice list and the source's _voice refer to each other, so both must change together.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/util/console.h"
#include "platform/util/error.h"
#include "platform/util/immortal.h"

namespace stage {

namespace {

// The list has one slot for each voice of the present device, so a change of device needs a new
// list. The device is declared first because the list's initializer asks it for its voice count.
struct AudioState {
    std::unique_ptr<AudioDevice> device = MakeNullAudioDevice();
    /// The source that holds each voice.
    std::vector<Ref<AudioSource>> voices = std::vector<Ref<AudioSource>>(device->voiceCount());
    float listenerVolume = 1;
};

AudioState& State() {
    return Immortal<AudioState>();
}

double Now() {
    return Clock::unscaledTime();
}

}  // namespace

void AudioSource::SetLoop(bool loop) {
    if (loop == _loop) return;
    if (!loop && isPlaying() && clip && clip->length() > 0) {
        // The present round still ends where it would have: the start moves to that round's beginning.
        const double length = clip->length();
        // A 3 s clip started at 10 and unlooped at 17 is 1 s into its third round: the start
        // becomes 16 and the clip ends at 19. With the old start, 7 s would have elapsed and it
        // would count as ended at once.
        _startedAt = Now() - std::fmod(Now() - _startedAt, length);
    }
    _loop = loop;
}

void AudioSource::SetVolume(float volume) {
    // std::clamp lets a NaN through, so NaN becomes 0 first.
    _volume = std::clamp(std::isnan(volume) ? 0.f : volume, 0.f, 1.f);
    if (isAudible()) Audio::device().SetVolume(_voice, _volume * State().listenerVolume);
}

void AudioSource::SetPriority(int priority) {
    _priority = std::clamp(priority, 0, 256);
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    // A restart gives up its old voice first; otherwise the source could end up in two slots.
    _ReleaseVoice();
    _isPlaying = true;
    _startedAt = Now();
    _voice = Audio::_TakeVoice(*this);
    if (_voice >= 0) Audio::device().Start(_voice, *clip, _loop, _volume * State().listenerVolume);
}

void AudioSource::Stop() {
    _ReleaseVoice();
    _isPlaying = false;
}

bool AudioSource::isPlaying() const {
    if (!_isPlaying || !clip) return false;
    return _loop || Now() - _startedAt < clip->length();
}

float AudioSource::time() const {
    if (!isPlaying()) return 0;
    const double elapsed = Now() - _startedAt;
    const double length = clip->length();
    return static_cast<float>(length > 0 ? std::fmod(elapsed, length) : 0);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

// Leaves _isPlaying alone, so a source robbed of its voice keeps its time and goes on unheard.
void AudioSource::_ReleaseVoice() {
    if (_voice < 0) return;
    Audio::_FreeVoice(_voice);
    _voice = -1;
}

float AudioListener::volume() {
    return State().listenerVolume;
}

void AudioListener::SetVolume(float volume) {
    State().listenerVolume = std::clamp(std::isnan(volume) ? 0.f : volume, 0.f, 1.f);
    Audio::_ApplyVolumes();
}

void Audio::Start(bool withDevice) {
    AudioState& state = State();
    Stop();
    if (withDevice) {
        // What was started while the device opened sounds from its beginning once it is open.
        state.device = MakeDeferredMixerAudioDevice([] {
            AudioState& opened = State();
            for (int voice = 0; voice < static_cast<int>(opened.voices.size()); ++voice) {
                AudioSource* source = opened.voices[voice].Get();
                if (source && source->isPlaying()) {
                    opened.device->Start(voice, *source->clip, source->_loop, source->_volume * opened.listenerVolume);
                }
            }
        });
        // The device is closed as the process exits, its opening ended first, while the rest of SDL still stands.
        static const bool closedAtExit = std::atexit([] { State().device = MakeNullAudioDevice(); }) == 0;
        static_cast<void>(closedAtExit);
    }
    state.voices.assign(static_cast<size_t>(state.device->voiceCount()), nullptr);
}

// Sources lose their voices but not their playing state. Each _voice is reset directly, without a
// Halt, because the whole device is replaced just after.
void Audio::Stop() {
    AudioState& state = State();
    for (auto& holder : state.voices) {
        if (AudioSource* source = holder.Get()) source->_voice = -1;
        holder = nullptr;
    }
    state.device = MakeNullAudioDevice();
    state.voices.assign(static_cast<size_t>(state.device->voiceCount()), nullptr);
}

AudioDevice& Audio::device() {
    return *State().device;
}

void Audio::Update() {
    for (auto& holder : State().voices) {
        AudioSource* source = holder.Get();
        if (source && !source->isPlaying()) source->_ReleaseVoice();
    }
}

// Takes the first slot that is empty or whose source has ended. Failing that, it robs the holder
// with the greatest priority number above the newcomer's, the lowest slot winning a tie. With
// holders at 200, 128 and 256, a newcomer at 100 gets slot 2, and one at 256 gets -1.
int Audio::_TakeVoice(AudioSource& source) {
    auto& voices = State().voices;
    int weakest = -1;
    for (int voice = 0; voice < static_cast<int>(voices.size()); ++voice) {
        AudioSource* holder = voices[voice].Get();
        if (!holder || !holder->isPlaying()) {
            if (holder) holder->_voice = -1;
            voices[voice] = &source;
            return voice;
        }
        if (holder->_priority > source._priority && (weakest < 0 || holder->_priority > voices[weakest]->_priority)) {
            weakest = voice;
        }
    }
    if (weakest < 0) return -1;
    voices[weakest]->_ReleaseVoice();
    voices[weakest] = &source;
    return weakest;
}

void Audio::_FreeVoice(int voice) {
    auto& voices = State().voices;
    if (voice < 0 || voice >= static_cast<int>(voices.size())) return;
    device().Halt(voice);
    voices[voice] = nullptr;
}

void Audio::_ApplyVolumes() {
    AudioState& state = State();
    for (int voice = 0; voice < static_cast<int>(state.voices.size()); ++voice) {
        if (AudioSource* source = state.voices[voice].Get()) {
            state.device->SetVolume(voice, source->_volume * state.listenerVolume);
        }
    }
}

STAGE_COMPONENT(AudioSource);
STAGE_COMPONENT(AudioListener);

}  // namespace stage
