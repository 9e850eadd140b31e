/*
 * Checks clips and audio sources, mostly without a sound device, using tones generated in memory.
 * Time is stepped: Advance moves the clock by 0.02 seconds a frame, and sources start, loop and
 * end by that clock whether or not they are heard. A source that is playing may still lack a
 * voice, so isPlaying and isAudible are tested apart. The last two tests ask for a real device
 * through an SDL driver variable, one that opens and one that cannot, and check that playing goes
 * on in both.
 */
#include "platform/audio/audio_source.h"

#include <cstdlib>

#include "platform/scene/node.h"
#include "support/engine_test.h"

namespace stage {
namespace {

// The name is set by hand because Decode is given only a place for its errors; messages about a
// sound show the name.
std::shared_ptr<AudioClip> Tone(float seconds) {
    auto clip = AudioClip::Decode(MakeSineWav(seconds, 440, 8000), AudioClip::Format::Wav, "tone.wav");
    clip->SetName("tone");
    return clip;
}

/// The first page of an Ogg stream with a Vorbis identification header, and a last page at `samples`.
Bytes OggStream(int frequency, uint64_t samples) {
    // Lays out a page: the mark, two zero bytes, the granule position, twelve zero bytes, then one
    // segment and its size. The size is a single byte and a segment of 255 would mean that the
    // packet goes on, so packets must be shorter than that.
    const auto page = [](uint64_t granule, const Bytes& packet) {
        Bytes bytes = "OggS";
        bytes += std::string(2, '\0');
        // Lowest byte first: 72000 is 0x11940 and is written as 40 19 01 followed by five zeros.
        for (int index = 0; index < 8; ++index) bytes.push_back(static_cast<char>(granule >> (8 * index) & 0xFF));
        bytes += std::string(12, '\0');
        bytes.push_back(1);
        bytes.push_back(static_cast<char>(packet.size()));
        return bytes + packet;
    };
    Bytes header = "\x01vorbis";
    header += std::string(4, '\0');
    // The channel count, which the length test reads back as 2.
    header.push_back(2);
    for (int index = 0; index < 4; ++index) header.push_back(static_cast<char>(frequency >> (8 * index) & 0xFF));
    header += std::string(13, '\0');
    // The length comes from the last page's position over the frequency: 72000 / 48000 is 1.5
    // seconds. The second packet is no Vorbis audio, so such a clip knows its length but cannot be
    // decoded.
    return page(0, header) + page(samples, "audio");
}

class AudioSourceTest : public EngineTest {
protected:
    // Turns playOnAwake off so that nothing sounds until the test calls Play. A lower priority
    // number is the more important one.
    AudioSource* AddSource(std::shared_ptr<AudioClip> clip, bool loop = false, int priority = 128) {
        auto* source = Node::Create("audio")->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = std::move(clip);
        source->SetLoop(loop);
        source->SetPriority(priority);
        return source;
    }
};

TEST_F(AudioSourceTest, ClipsKnowTheirLengthFromTheirHeaders) {
    const auto wav = AssetKinds::Load({"tone", "wav", "sounds/tone.wav", MakeSineWav(0.5f, 440, 8000), {}});
    ASSERT_TRUE(AssetCast<AudioClip>(wav));
    EXPECT_FLOAT_EQ(AssetCast<AudioClip>(wav)->length(), 0.5f);
    EXPECT_EQ(AssetCast<AudioClip>(wav)->frequency(), 8000);
    const auto ogg = AssetKinds::Load({"theme", "ogg", "sounds/theme.ogg", OggStream(48000, 72000), {}});
    EXPECT_FLOAT_EQ(AssetCast<AudioClip>(ogg)->length(), 1.5f);
    EXPECT_EQ(AssetCast<AudioClip>(ogg)->channels(), 2);

    // The last row is a good WAV under the kind "ogg": the kind picks the reader, whatever the
    // bytes hold.
    const std::pair<const char*, Bytes> broken[] = {
        {"wav", "RIFF"},
        {"wav", MakeSineWav(0.1f).substr(0, 40)},  // no data chunk
        {"ogg", "OggS but not really"},
        {"ogg", MakeSineWav(0.1f)},
    };
    for (const auto& [kind, bytes] : broken) {
        // The inner catch checks that the message starts with the place and rethrows, so one
        // statement covers both the text and the type.
        EXPECT_THROW(
            {
                try {
                    AssetKinds::Load({"x", kind, "sounds/x", bytes, {}});
                } catch (const AssetError& error) {
                    EXPECT_THAT(error.what(), testing::StartsWith("sounds/x: "));
                    throw;
                }
            },
            AssetError)
            << kind;
    }
}

TEST_F(AudioSourceTest, WithoutADeviceASourcePlaysAndEndsByTheSteppedClock) {
    AudioSource* source = AddSource(Tone(0.25f));
    EXPECT_FALSE(Audio::device().isReal());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Voices are handed out without a device too, so audibility can be tested in silence.
    EXPECT_TRUE(source->isAudible());
    Advance(12);  // 0.24 s
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.24f, 1e-4f);
    // The thirteenth step reaches 0.26 s, past the 0.25 s of the clip; the source ends and its
    // time returns to 0.
    Advance();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);

    // Play again starts over; a looping source goes on until stopped.
    source->SetLoop(true);
    source->Play();
    // 30 steps are 0.6 s: two full rounds of 0.25 and 0.1 into the third.
    Advance(30);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1f, 1e-4f);
    // Unlooped while playing, it ends with the present round.
    source->SetLoop(false);
    // 37 steps make 0.74 s, just short of the third round's end at 0.75; the next step passes it.
    Advance(7);
    EXPECT_TRUE(source->isPlaying());
    Advance(1);
    EXPECT_FALSE(source->isPlaying());

    source->SetLoop(true);
    source->Play();
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    // Deactivating the node ends the sound at once, without waiting for a frame.
    source->node()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();  // inactive: nothing
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumesAreClampedAndASourceWithoutClipPlaysNothing) {
    AudioSource* source = AddSource(nullptr);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    // NAN needs its own care, as it compares false with both limits; it has to become 0 instead of
    // reaching the mixer.
    for (const auto& [given, kept] : {std::pair{-1.f, 0.f}, {0.3f, 0.3f}, {2.f, 1.f}, {NAN, 0.f}}) {
        source->SetVolume(given);
        EXPECT_FLOAT_EQ(source->volume(), kept) << given;
    }
    source->SetPriority(900);
    EXPECT_EQ(source->priority(), 256);
}

TEST_F(AudioSourceTest, WhenEveryVoiceIsTakenTheMoreImportantSourceIsHeard) {
    const auto clip = Tone(0.25f);
    std::vector<AudioSource*> music;
    // Takes every voice with looping sources of equal priority, so the next ones have to compete.
    for (int index = 0; index < Audio::device().voiceCount(); ++index) {
        music.push_back(AddSource(clip, true, 128));
        music.back()->Play();
    }
    AudioSource* minor = AddSource(clip, false, 200);
    // 200 is less important than 128, so it gets no voice but still plays along in time.
    minor->Play();
    EXPECT_TRUE(minor->isPlaying());
    EXPECT_FALSE(minor->isAudible());
    AudioSource* major = AddSource(clip, false, 10);
    major->Play();
    EXPECT_TRUE(major->isAudible());
    // Exactly one looping source gives up its voice, and the check after this shows that it goes
    // on playing unheard.
    EXPECT_EQ(std::count_if(music.begin(), music.end(), [](AudioSource* source) { return source->isAudible(); }),
              static_cast<long>(music.size()) - 1);
    EXPECT_TRUE(std::all_of(music.begin(), music.end(), [](AudioSource* source) { return source->isPlaying(); }));

    // Once the important one ends, its voice is free at the next frame's animation stage.
    Audio::Start(false);
    // Fills all the voices again after the restart; `major` then takes one of them.
    for (AudioSource* source : music) source->Play();
    major->Play();
    Advance(13);
    EXPECT_FALSE(major->isPlaying());
    // `minor` could not take a voice from the others, so being audible proves that one had become
    // free.
    minor->Play();
    EXPECT_TRUE(minor->isAudible());
}

TEST_F(AudioSourceTest, TheDummyDriverOpensTheRealMixerAndPlays) {
    // SDL reads this variable when audio opens, so it has to be set before a source sounds.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Start(true);
    // Nothing opens until a source sounds.
    EXPECT_FALSE(Audio::device().isReal());
    AudioSource* source = AddSource(Tone(0.25f), true);
    AudioSource* stopped = AddSource(Tone(0.25f), true);
    // 0.01 s is shorter than one step, so this one is over before the device is ready.
    AudioSource* ended = AddSource(Tone(0.01f));
    source->Play();
    // It opens on a thread of its own while the frame goes on; what still plays of what was started meanwhile
    // sounds once it is open, and a stepped run has it open by its next frame.
    EXPECT_FALSE(Audio::device().isReal());
    stopped->Play();
    ended->Play();
    stopped->Stop();
    Advance(1);
    ASSERT_TRUE(Audio::device().isReal());
    EXPECT_FALSE(ended->isPlaying());
    // Of the three started, one was stopped and one has ended; just the looping source may take a
    // voice in the mixer.
    EXPECT_EQ(Audio::device().soundingVoices(), 1);
    source->SetVolume(0.5f);
    AudioListener::SetVolume(0.5f);
    // The header gives 800 / 8000 = 0.1 s, which is enough to keep time although the audio cannot
    // be decoded.
    AudioSource* broken = AddSource(AudioClip::Decode(OggStream(8000, 800), AudioClip::Format::Ogg, "broken.ogg"));
    broken->clip->SetName("broken");
    broken->Play();
    ExpectErrors({"The sound \"broken\" cannot be decoded"});
    EXPECT_TRUE(broken->isPlaying());  // unheard, it still keeps its time
    EXPECT_EQ(Audio::device().soundingVoices(), 1);
    source->Stop();
    EXPECT_EQ(Audio::device().soundingVoices(), 0);
    Audio::Stop();
    EXPECT_FALSE(Audio::device().isReal());
}

TEST_F(AudioSourceTest, ADeviceThatCannotOpenIsReportedOnceByTheFirstSoundAndTheSourcesKeepTheirTime) {
    // SDL knows no driver of this name, so opening the device fails.
    setenv("SDL_AUDIODRIVER", "no such driver", 1);
    Audio::Start(true);
    // Starting alone reports nothing, because the device is first opened by a sound.
    ExpectErrors({});
    AudioSource* first = AddSource(Tone(0.25f));
    AudioSource* second = AddSource(Tone(0.25f));
    first->Play();
    second->Play();
    Advance(1);
    // Two sources were started, but the failure is told once.
    ExpectErrors({"The sound device cannot start"});
    first->Play();
    EXPECT_FALSE(Audio::device().isReal());
    EXPECT_TRUE(first->isAudible());
    // 13 steps are 0.26 s, past the end of both clips, including the one played again.
    Advance(13);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_FALSE(second->isPlaying());
}

}  // namespace
}  // namespace stage
