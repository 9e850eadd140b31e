#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/scene/component.h"

namespace stage {

/// Plays a clip, once or looping, at a volume and a priority. A source keeps its time by the engine's unscaled frame
/// time: a clip that is not looped ends `length` seconds after Play, device or not, and a stepped run ends it on the
/// same frame every time. Sound is heard alike wherever the source stands.
///
/// When every voice of the device is taken, a new play takes the voice of the least important sounding source whose
/// priority number is greater than its own (0 is the most important, 256 the least); a source that gets no voice
/// still plays, unheard. Disabling the source or its node stops it.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    /// Plays as the source is enabled on an active node.
    bool playOnAwake = true;

    bool loop() const { return _loop; }
    /// Takes effect on a playing source too: it then ends at the end of the present round.
    void SetLoop(bool loop);
    float volume() const { return _volume; }
    /// Clamped to 0..1; applies at once to a playing source.
    void SetVolume(float volume);
    int priority() const { return _priority; }
    /// Clamped to 0..256.
    void SetPriority(int priority);

    /// Starts the clip from its beginning, also when it is already playing. Nothing without a clip or when the source
    /// is not active and enabled.
    void Play();
    void Stop();
    bool isPlaying() const;
    /// Seconds into the clip; 0 when stopped.
    float time() const;
    /// Whether the source holds one of the device's voices.
    bool isAudible() const { return _voice >= 0 && isPlaying(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Audio;

    void _ReleaseVoice();

    bool _loop = false;
    float _volume = 1;
    int _priority = 128;
    bool _isPlaying = false;
    double _startedAt = 0;
    int _voice = -1;

public:
    static constexpr auto FIELDS =
        std::tuple{Field("clip", &AudioSource::clip), Field("playOnAwake", &AudioSource::playOnAwake),
                   Field("loop", &AudioSource::_loop), Field("volume", &AudioSource::_volume),
                   Field("priority", &AudioSource::_priority)};
};

/// Hears the sources. The volume is the whole game's, over every source; a scene keeps one listener.
class AudioListener : public Component {
public:
    static float volume();
    /// Clamped to 0..1; applies at once.
    static void SetVolume(float volume);
};

/// The sound device of the run. Until Start, and in headless runs, the null twin plays. Main thread only.
class Audio {
public:
    /// Takes the sound device when `withDevice`, which begins to open when a source first sounds and starts the
    /// sources that still play once it is open; where none can be had the error is logged then and nothing sounds.
    /// From now on the voices of ended sources are freed at the frame's animation stage.
    static void Start(bool withDevice);
    static void Stop();
    static AudioDevice& device();

    /// Frees the voices of the sources that have ended. The frame's animation stage.
    static void Update();

private:
    friend class AudioSource;
    friend class AudioListener;

    static int _TakeVoice(AudioSource& source);
    static void _FreeVoice(int voice);
    static void _ApplyVolumes();
};

}  // namespace stage
