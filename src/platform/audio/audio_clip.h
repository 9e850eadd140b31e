#pragma once

#include <cstdint>
#include <memory>

#include "platform/assets/asset.h"

namespace stage {

/// A sound from a WAV or Ogg Vorbis file: its encoded bytes, as the device decodes them when it first plays the clip,
/// and its length, read from the file's headers so that a run without a sound device knows it too.
class AudioClip : public Asset {
public:
    enum class Format { Wav, Ogg };

    /// Throws AssetError, naming `place`, for bytes that are no PCM WAV or Ogg Vorbis file.
    static std::shared_ptr<AudioClip> Decode(Bytes bytes, Format format, std::string_view place);

    /// In seconds.
    float length() const { return static_cast<float>(static_cast<double>(_samples) / _frequency); }
    /// Sample frames, each one sample per channel.
    int64_t samples() const { return _samples; }
    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    Format format() const { return _format; }
    const Bytes& bytes() const { return _bytes; }

    /// What the open device made of the bytes, kept with the clip until the device changes.
    struct DeviceData {
        uint32_t generation = 0;
        std::shared_ptr<void> data;
    };
    DeviceData& deviceData() const { return _deviceData; }

private:
    Bytes _bytes;
    Format _format = Format::Wav;
    int64_t _samples = 0;
    int _frequency = 1;
    int _channels = 1;
    mutable DeviceData _deviceData;
};

/// A mono 16-bit PCM WAV file of a sine tone: for tests and tools that need a sound without a file.
Bytes MakeSineWav(float seconds, float hertz = 440, int frequency = 22050);

}  // namespace stage
