#pragma once

#include <functional>
#include <memory>

#include "platform/audio/audio_clip.h"

namespace stage {

/// The sound device: a fixed number of voices, each sounding one clip. The real back end mixes through SDL2_mixer;
/// the null twin sounds nothing. Sources keep their time by the engine's clock either way, so a run behaves the same
/// with and without a device. Main thread only.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual bool isReal() const = 0;
    virtual int voiceCount() const = 0;
    /// Sounds the clip on the voice from its start, once or over and over, at a volume of 0 to 1. A clip that the
    /// device cannot decode is reported once and stays silent.
    virtual void Start(int voice, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Halt(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    /// How many voices sound now.
    virtual int soundingVoices() const = 0;
};

/// Sounds nothing, on 32 voices.
std::unique_ptr<AudioDevice> MakeNullAudioDevice();
/// The system's sound output through the mixer (SDL_AUDIODRIVER chooses the driver), which begins to open when the
/// first clip starts, on a thread of its own, so that neither start-up nor that frame waits on the system's sound.
/// Until it is open it is not real and sounds nothing; then, in a frame's completions stage (a stepped run's next
/// frame), it calls `onOpen` to start again what should sound. One that cannot open is reported once, as an error
/// line, and stays silent. Closing it waits for its opening to end.
std::unique_ptr<AudioDevice> MakeDeferredMixerAudioDevice(std::function<void()> onOpen);

}  // namespace stage
