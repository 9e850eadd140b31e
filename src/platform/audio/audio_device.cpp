#include "platform/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/engine/completions.h"
#include "platform/util/console.h"
#include "platform/util/error.h"
#include "platform/util/format.h"
#include "platform/util/shared_library.h"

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

/// The mixer library, loaded when the first sound starts: it and its decoders are a tenth of the libraries that the
/// player would otherwise load before its first frame. Each field is the library's function of the same name.
struct Mixer {
    decltype(&::Mix_Init) Init;
    decltype(&::Mix_Quit) Quit;
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_PlayChannel) PlayChannel;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_Volume) Volume;
    decltype(&::Mix_Playing) Playing;

    /// Loaded once for the run; null, after its error line, when it cannot be.
    static const Mixer* Get() {
        // Kept to the end of the process: a chunk may be freed, or the device closed, as it exits.
        static const auto& mixer =
            *new LoadedLibrary<Mixer>("libSDL2_mixer-2.0.so.0", "The sound device cannot start", Find);
        return mixer.functions();
    }

private:
    static void Find(const SharedLibrary& library, Mixer& mixer) {
        library.Find(mixer.Init, "Mix_Init");
        library.Find(mixer.Quit, "Mix_Quit");
        library.Find(mixer.OpenAudio, "Mix_OpenAudio");
        library.Find(mixer.CloseAudio, "Mix_CloseAudio");
        library.Find(mixer.AllocateChannels, "Mix_AllocateChannels");
        library.Find(mixer.LoadWAV_RW, "Mix_LoadWAV_RW");
        library.Find(mixer.FreeChunk, "Mix_FreeChunk");
        library.Find(mixer.PlayChannel, "Mix_PlayChannel");
        library.Find(mixer.HaltChannel, "Mix_HaltChannel");
        library.Find(mixer.Volume, "Mix_Volume");
        library.Find(mixer.Playing, "Mix_Playing");
    }
};

int MixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
}

class MixerAudioDevice : public AudioDevice {
public:
    /// Throws Error "The sound device cannot start: REASON" (or "cannot open").
    explicit MixerAudioDevice(const Mixer& mixer) : _mixer(mixer) {
        static std::atomic<uint32_t> generations = 0;
        _generation = ++generations;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            throw Error(Format("The sound device cannot start: {0}", SDL_GetError()));
        }
        _mixer.Init(MIX_INIT_OGG);
        if (_mixer.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            const std::string reason = SDL_GetError();
            _mixer.Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            throw Error(Format("The sound device cannot open: {0}", reason));
        }
        _mixer.AllocateChannels(VOICES);
    }

    ~MixerAudioDevice() override {
        _mixer.HaltChannel(-1);
        _mixer.CloseAudio();
        _mixer.Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool isReal() const override { return true; }
    int voiceCount() const override { return VOICES; }

    void Start(int voice, const AudioClip& clip, bool loop, float volume) override {
        Mix_Chunk* chunk = _Chunk(clip);
        if (!chunk) return;
        _mixer.Volume(voice, MixerVolume(volume));
        _mixer.PlayChannel(voice, chunk, loop ? -1 : 0);
    }

    void Halt(int voice) override { _mixer.HaltChannel(voice); }
    void SetVolume(int voice, float volume) override { _mixer.Volume(voice, MixerVolume(volume)); }
    int soundingVoices() const override { return _mixer.Playing(-1); }

private:
    /// Decoded on first play and kept with the clip; a clip that fails keeps an empty chunk so that it is told once.
    Mix_Chunk* _Chunk(const AudioClip& clip) {
        AudioClip::DeviceData& kept = clip.deviceData();
        if (kept.generation != _generation) {
            kept.generation = _generation;
            SDL_RWops* stream = SDL_RWFromConstMem(clip.bytes().data(), static_cast<int>(clip.bytes().size()));
            Mix_Chunk* chunk = stream ? _mixer.LoadWAV_RW(stream, 1) : nullptr;
            if (!chunk) {
                Console::Err(Format("The sound \"{0}\" cannot be decoded: {1}", clip.name(), SDL_GetError()));
                kept.data.reset();
            } else {
                kept.data = std::shared_ptr<void>(
                    chunk, [](void* data) { Mixer::Get()->FreeChunk(static_cast<Mix_Chunk*>(data)); });
            }
        }
        return static_cast<Mix_Chunk*>(kept.data.get());
    }

    const Mixer& _mixer;
    uint32_t _generation = 0;
};

/// Opens the mixer when the first clip starts, on a thread of its own: a run that sounds nothing never waits on the
/// system's sound, and the frame that starts the first sound does not wait on it either (on a machine without a card,
/// the driver's probing costs a tenth of a second). SDL's sound may be opened from any thread while the main thread
/// goes on, as long as nothing else of SDL is started or stopped meanwhile: the window is opened before the first
/// frame, and the device is closed, its opening ended first, before the window (`Audio::Start` sees to it at exit).
/// Until it is open the device sounds nothing, as a closed one; once it is, in the completions stage (a stepped run
/// waits for it before its next frame), `onOpen` starts again what still sounds. A device that cannot open is
/// reported once, by the opening; from then on the voices sound nothing, and the sources keep their time as with
/// the null twin.
class DeferredMixerAudioDevice : public AudioDevice {
public:
    explicit DeferredMixerAudioDevice(std::function<void()> onOpen) : _onOpen(std::move(onOpen)) {}

    ~DeferredMixerAudioDevice() override {
        if (!_opener.joinable()) return;
        _opening->owner = nullptr;
        _opener.join();
        // Closed here, on the main thread, whether or not its completion has run.
        _opening->device.reset();
    }

    bool isReal() const override { return _mixer != nullptr; }
    int voiceCount() const override { return VOICES; }

    void Start(int voice, const AudioClip& clip, bool loop, float volume) override {
        if (_mixer) return _mixer->Start(voice, clip, loop, volume);
        if (!_opening) _Open();
    }
    void Halt(int voice) override {
        if (_mixer) _mixer->Halt(voice);
    }
    void SetVolume(int voice, float volume) override {
        if (_mixer) _mixer->SetVolume(voice, volume);
    }
    int soundingVoices() const override { return _mixer ? _mixer->soundingVoices() : 0; }

private:
    /// What the opening thread hands over: the device it opened, or null after the error line.
    struct Opening {
        std::unique_ptr<MixerAudioDevice> device;
        /// Main thread only; null once the device that asked has gone.
        DeferredMixerAudioDevice* owner = nullptr;
    };

    void _Open() {
        _opening = std::make_shared<Opening>();
        _opening->owner = this;
        // The result is posted before the pending work lets go, so a stepped run takes it before its next frame.
        _opener = std::thread([opening = _opening, work = PendingWork()] {
            if (const Mixer* mixer = Mixer::Get()) {
                try {
                    opening->device = std::make_unique<MixerAudioDevice>(*mixer);
                } catch (const Error& failure) {
                    Console::Err(failure.what());
                }
            }
            Completions::Post([opening] {
                if (opening->owner) opening->owner->_Opened();
            });
        });
    }

    void _Opened() {
        _opener.join();
        _mixer = std::move(_opening->device);
        if (_mixer && _onOpen) _onOpen();
    }

    std::function<void()> _onOpen;
    std::unique_ptr<MixerAudioDevice> _mixer;
    std::shared_ptr<Opening> _opening;
    std::thread _opener;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeNullAudioDevice() {
    return std::make_unique<NullAudioDevice>();
}

std::unique_ptr<AudioDevice> MakeDeferredMixerAudioDevice(std::function<void()> onOpen) {
    return std::make_unique<DeferredMixerAudioDevice>(std::move(onOpen));
}

}  // namespace stage
