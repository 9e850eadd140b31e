/*
 * Reads channels, sample rate and length from WAV or Ogg Vorbis headers without decoding the
 * sound, and builds sine tones as WAV bytes. Decode picks the reader by format; the readers check
 * sizes before they index and throw through the function they are given, so that errors name the
 * place.
 */
#include "platform/audio/audio_clip.h"

#include <cmath>
#include <numbers>

#include "platform/util/format.h"

namespace stage {

namespace {

// Little-endian on any host: 44 AC 00 00 gives 44100. The cast to uint8_t stops bytes from 0x80 up
// from being sign-extended. The caller must have checked that four bytes are there.
uint32_t ReadU32(const Bytes& bytes, size_t at) {
    uint32_t value = 0;
    for (int index = 3; index >= 0; --index) value = value << 8 | static_cast<uint8_t>(bytes[at + index]);
    return value;
}

uint16_t ReadU16(const Bytes& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

uint64_t ReadU64(const Bytes& bytes, size_t at) {
    return static_cast<uint64_t>(ReadU32(bytes, at + 4)) << 32 | ReadU32(bytes, at);
}

void AppendU32(Bytes& bytes, uint32_t value) {
    for (int index = 0; index < 4; ++index) bytes.push_back(static_cast<char>(value >> (8 * index) & 0xFF));
}

void AppendU16(Bytes& bytes, uint16_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}

struct Layout {
    int64_t samples = 0;
    int frequency = 0;
    int channels = 0;
};

/// Walks the RIFF chunks for "fmt " and "data". Only integer PCM (format 1) and IEEE float (3) are played.
Layout ReadWav(const Bytes& bytes, const std::function<AssetError(std::string_view)>& fail) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        throw fail("expected a RIFF WAVE file");
    }
    Layout layout;
    int frameBytes = 0;
    // Negative until a data chunk is seen, so an empty chunk, with 0 bytes, is still accepted.
    int64_t dataBytes = -1;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id(bytes.data() + at, 4);
        const uint32_t size = ReadU32(bytes, at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > bytes.size()) throw fail("the fmt chunk is cut short");
            const uint16_t encoding = ReadU16(bytes, body);
            layout.channels = ReadU16(bytes, body + 2);
            layout.frequency = static_cast<int>(ReadU32(bytes, body + 4));
            const int bits = ReadU16(bytes, body + 14);
            if (encoding != 1 && encoding != 3 && encoding != 0xFFFE) {
                throw fail(Format("expected PCM samples, found the encoding {0}", encoding));
            }
            // Once this passes, frameBytes is at least 1, which the division at the end relies on.
            // A rate too large for int turns negative and is refused here too.
            if (layout.channels <= 0 || layout.frequency <= 0 || bits <= 0 || bits % 8 != 0) {
                throw fail(Format("expected channels, a sample rate and whole bytes a sample, found {0}, {1} and {2}",
                                  layout.channels, layout.frequency, bits));
            }
            frameBytes = layout.channels * bits / 8;
        } else if (id == "data") {
            // A size that runs past the end of the file is cut to the bytes present.
            dataBytes = std::min<int64_t>(size, static_cast<int64_t>(bytes.size() - body));
        }
        // Chunks are padded to an even length: a body at 20 with size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    if (frameBytes == 0) throw fail("the file has no fmt chunk");
    if (dataBytes < 0) throw fail("the file has no data chunk");
    // An incomplete last frame is dropped: 10 bytes of 4-byte frames give 2.
    layout.samples = dataBytes / frameBytes;
    return layout;
}

/// The identification header gives the rate; the granule position of the last page, the length in samples.
Layout ReadOgg(const Bytes& bytes, const std::function<AssetError(std::string_view)>& fail) {
    if (bytes.size() < 28 || bytes.compare(0, 4, "OggS") != 0) throw fail("expected an Ogg stream");
    // Byte 26 counts the entries of the segment table that starts at 27; the packet follows the
    // table, at 28 for a single segment.
    const size_t segments = static_cast<uint8_t>(bytes[26]);
    const size_t packet = 27 + segments;
    if (packet + 16 > bytes.size() || bytes.compare(packet, 7, "\x01vorbis") != 0) {
        throw fail("expected a Vorbis identification header");
    }
    Layout layout;
    layout.channels = static_cast<uint8_t>(bytes[packet + 11]);
    layout.frequency = static_cast<int>(ReadU32(bytes, packet + 12));
    if (layout.channels <= 0 || layout.frequency <= 0) throw fail("the Vorbis header has no channels or rate");
    const size_t last = bytes.rfind("OggS");
    if (last == Bytes::npos || last + 14 > bytes.size()) throw fail("the stream has no last page");
    const uint64_t granule = ReadU64(bytes, last + 6);
    // An all-ones granule means that no packet ends on that page, so the length is unknown and
    // given as 0.
    layout.samples = granule == ~uint64_t{0} ? 0 : static_cast<int64_t>(granule);
    return layout;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(Bytes bytes, Format format, std::string_view place) {
    const auto fail = [&](std::string_view what) { return AssetError(stage::Format("{0}: {1}", place, what)); };
    // Must run before the bytes are moved into the clip.
    const Layout layout = format == Format::Wav ? ReadWav(bytes, fail) : ReadOgg(bytes, fail);
    auto clip = std::make_shared<AudioClip>();
    clip->_bytes = std::move(bytes);
    clip->_format = format;
    clip->_samples = layout.samples;
    clip->_frequency = layout.frequency;
    clip->_channels = layout.channels;
    return clip;
}

Bytes MakeSineWav(float seconds, float hertz, int frequency) {
    const auto samples = static_cast<uint32_t>(std::lround(seconds * static_cast<float>(frequency)));
    Bytes wav = "RIFF";
    // The 36 covers "WAVE" (4), the fmt chunk (24) and the data chunk's header (8). Half a second
    // at 22050 has 11025 samples, so 22086 is written.
    AppendU32(wav, 36 + samples * 2);
    wav += "WAVEfmt ";
    AppendU32(wav, 16);
    AppendU16(wav, 1);  // PCM
    AppendU16(wav, 1);  // mono
    AppendU32(wav, static_cast<uint32_t>(frequency));
    AppendU32(wav, static_cast<uint32_t>(frequency) * 2);
    AppendU16(wav, 2);
    AppendU16(wav, 16);
    wav += "data";
    AppendU32(wav, samples * 2);
    for (uint32_t index = 0; index < samples; ++index) {
        const double phase = 2 * std::numbers::pi * hertz * index / frequency;
        // Going through int16_t keeps the two's complement bits: -12000 is written as 0xD120, low
        // byte first.
        AppendU16(wav, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::sin(phase) * 12000))));
    }
    return wav;
}

namespace {

const AssetKindRegistration wav("wav", [](const AssetSource& source) -> AssetPtr {
    return AudioClip::Decode(source.bytes, AudioClip::Format::Wav, source.place);
});
const AssetKindRegistration ogg("ogg", [](const AssetSource& source) -> AssetPtr {
    return AudioClip::Decode(source.bytes, AudioClip::Format::Ogg, source.place);
});

}  // namespace

}  // namespace stage
