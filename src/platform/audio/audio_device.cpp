#include "platform/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/util/console.h"
#include "platform/util/error.h"
#include "platform/util/format.h"

namespace stage {

namespace {

constexpr int VOICES = 32;

class NullAudioDevice : public AudioDevice {
public:
    bool isReal() const override { return false; }
    int voiceCount() const override { return VOICES; }
    void Start(int, const AudioClip&, bool, float) override {}
    void Halt(int) override {}
    void SetVolume(int, float) override {}
    int soundingVoices() const override { return 0; }
};

int MixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
}

class MixerAudioDevice : public AudioDevice {
public:
    MixerAudioDevice() {
        static uint32_t generations = 0;
        _generation = ++generations;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            throw Error(Format("The sound device cannot start: {0}", SDL_GetError()));
        }
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            const std::string reason = Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            throw Error(Format("The sound device cannot open: {0}", reason));
        }
        Mix_AllocateChannels(VOICES);
    }

    ~MixerAudioDevice() override {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool isReal() const override { return true; }
    int voiceCount() const override { return VOICES; }

    void Start(int voice, const AudioClip& clip, bool loop, float volume) override {
        Mix_Chunk* chunk = _Chunk(clip);
        if (!chunk) return;
        Mix_Volume(voice, MixerVolume(volume));
        Mix_PlayChannel(voice, chunk, loop ? -1 : 0);
    }

    void Halt(int voice) override { Mix_HaltChannel(voice); }
    void SetVolume(int voice, float volume) override { Mix_Volume(voice, MixerVolume(volume)); }
    int soundingVoices() const override { return Mix_Playing(-1); }

private:
    /// Decoded on first play and kept with the clip; a clip that fails keeps an empty chunk so that it is told once.
    Mix_Chunk* _Chunk(const AudioClip& clip) {
        AudioClip::DeviceData& kept = clip.deviceData();
        if (kept.generation != _generation) {
            kept.generation = _generation;
            SDL_RWops* stream = SDL_RWFromConstMem(clip.bytes().data(), static_cast<int>(clip.bytes().size()));
            Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
            if (!chunk) {
                Console::Err(Format("The sound \"{0}\" cannot be decoded: {1}", clip.name(), Mix_GetError()));
                kept.data.reset();
            } else {
                kept.data =
                    std::shared_ptr<void>(chunk, [](void* data) { Mix_FreeChunk(static_cast<Mix_Chunk*>(data)); });
            }
        }
        return static_cast<Mix_Chunk*>(kept.data.get());
    }

    uint32_t _generation = 0;
};

/// Opens the mixer when the first clip starts: a run that sounds nothing never waits on the system's sound (on a
/// machine without a card, the driver's probing and its shutdown cost a tenth of a second). A device that cannot open
/// is reported once; from then on the voices sound nothing, and the sources keep their time as with the null twin.
class DeferredMixerAudioDevice : public AudioDevice {
public:
    bool isReal() const override { return _mixer != nullptr; }
    int voiceCount() const override { return VOICES; }

    void Start(int voice, const AudioClip& clip, bool loop, float volume) override {
        if (!_mixer && !_failed) {
            try {
                _mixer = std::make_unique<MixerAudioDevice>();
            } catch (const Error& failure) {
                _failed = true;
                Console::Err(failure.what());
            }
        }
        if (_mixer) _mixer->Start(voice, clip, loop, volume);
    }
    void Halt(int voice) override {
        if (_mixer) _mixer->Halt(voice);
    }
    void SetVolume(int voice, float volume) override {
        if (_mixer) _mixer->SetVolume(voice, volume);
    }
    int soundingVoices() const override { return _mixer ? _mixer->soundingVoices() : 0; }

private:
    std::unique_ptr<MixerAudioDevice> _mixer;
    bool _failed = false;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeNullAudioDevice() {
    return std::make_unique<NullAudioDevice>();
}

std::unique_ptr<AudioDevice> MakeDeferredMixerAudioDevice() {
    return std::make_unique<DeferredMixerAudioDevice>();
}

}  // namespace stage
