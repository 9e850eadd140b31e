/*
 * Sounds are played from a small package of generated waves and a sound table, with frames and
 * time stepped by hand. PlaySound gives an id for a pooled SoundFx, which gets its audio source
 * once its clip is there and goes back to the pool when it is stopped, ends or fails to load. Ids
 * belong to the instances and are therefore reused, so a test that compares ids depends on which
 * instances are free at that point. The package must be mounted by Start before SoundMgr::Init,
 * which reads the volumes from it.
 */
#include "services/sound_mgr.h"

#include <set>

#include <gmock/gmock.h>

#include "base/time/timer_heap.h"
#include "base/tween/tween_record.h"
#include "base/util/save_helper.h"
#include "core/res/res_mgr.h"
#include "platform/assets/package.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "support/engine_test.h"
#include "support/package_maker.h"

namespace stage {
namespace {

using namespace std::chrono_literals;

// These ids are the rows of Sound.tsv in the fixture below and must change together with it.
constexpr int EFFECT = 1;       // 1.2 s, priority 10
constexpr int THEME = 2;        // looping music
constexpr int MISSING = 3;      // no such asset
constexpr int LOOP_EFFECT = 4;  // looping effect

class SoundMgrTest : public EngineTest {
protected:
    SoundMgrTest() {
        // Moves the static timers on once in every frame, at its input stage, so that timed work
        // follows the stepped time.
        Engine::AddStep(FrameStage::Input, [] { StaticTimerHeap::Update(); });
        // Row 3 names an asset that is left out on purpose. Rows 2 and 4 share the Theme clip and
        // differ in isMusic, so one clip serves as both music and looping effect.
        maker.AllowBrokenNames()
            .Add("resources/Internal/Env/env.json", "{}")
            .Add("bundles/sounds/Tone.wav", MakeSineWav(1.2f, 440, 8000))
            .Add("bundles/sounds/Theme.wav", MakeSineWav(0.5f, 220, 8000))
            .Add("text/Cfg/Sound.tsv",
                 "id\tassetPath\tassetName\tisLoop\tisMusic\tpriority\n"
                 "1\tsounds\tTone\t0\t0\t10\n2\tsounds\tTheme\t1\t1\t0\n3\tsounds\tMissing\t0\t0\t0\n"
                 "4\tsounds\tTheme\t1\t0\t0\n");
    }
    // The volume rows are packed here and not in the constructor, so that a test can leave one
    // out. The defaults give effects 0.8 and music 0.6.
    void Start(std::string_view gameSet = "1\tsoundVolume\t0.8\n2\tmusicVolume\t0.6\n") {
        maker.Add("text/Cfg/GameSet.tsv", "id\tfield\tdefVal\n" + std::string(gameSet));
        Package::Mount(maker.Pack(), maker.dataFolder());
    }
    // Null for an unknown id and also for an instance that has no sound agent yet, which is how
    // the tests see that a play still waits for its clip.
    static AudioSource* Source(int uniqueId) {
        const SoundFx* fx = SoundMgr::GetSoundFx(uniqueId);
        return fx && fx->soundAgent() ? fx->soundAgent()->audioSource() : nullptr;
    }

    PackageMaker maker;
};

TEST_F(SoundMgrTest, InitReadsTheStoredVolumesAndMissingRowsGiveOne) {
    Start("1\tsoundVolume\t0.8\n");
    // The stored 0.3 must win over the 0.8 of the table, and it has to be saved before Init reads
    // it.
    SaveHelper::Save("soundVolume", 0.3f);
    // Minus one marks a volume that has not been read yet.
    EXPECT_EQ(SoundMgr::soundVolume(), -1);
    SoundMgr::Init();
    ExpectErrors({"List<GameSetCfg> GetById Failed:设置表.xlsx id 2"});
    EXPECT_FLOAT_EQ(SoundMgr::soundVolume(), 0.3f);
    // With row 2 missing and nothing stored, the music volume falls back to 1, after the logged
    // error.
    EXPECT_FLOAT_EQ(SoundMgr::musicVolume(), 1);
    ASSERT_NE(SoundMgr::soundListener(), nullptr);
    EXPECT_EQ(SoundMgr::soundListener()->name(), "Sounds");
    EXPECT_NE(SoundMgr::soundListener()->GetComponent<AudioListener>(), nullptr);
    // Init also sets the hook through which delayed sound tweens play their clips.
    EXPECT_TRUE(KnDescr::playClipAt);
}

TEST_F(SoundMgrTest, BeforeInitEffectsAreRefusedAndMusicPlaysSilent) {
    Start();
    EXPECT_EQ(SoundMgr::PlaySound(EFFECT, false), -1);
    const int music = SoundMgr::PlaySound(THEME, false);
    ASSERT_GT(music, 0);
    EXPECT_TRUE(Source(music)->isPlaying());
    EXPECT_FLOAT_EQ(Source(music)->volume(), 0);
}

TEST_F(SoundMgrTest, RefusalsGiveMinusOneAndOnlyAnUnknownIdIsLogged) {
    Start();
    SoundMgr::Init();
    // Zero and negative ids are refused without a log line; 99 is positive but has no row, so it
    // is logged.
    EXPECT_EQ(SoundMgr::PlaySound(0, false), -1);
    EXPECT_EQ(SoundMgr::PlaySound(-5, true), -1);
    EXPECT_EQ(SoundMgr::PlaySound(99, false), -1);
    ExpectErrors({"[SoundMgr] Sound id is error:99"});
    {
        // Callers nest: the inner one names the request for 98, and when its block ends the outer
        // one is back for 97. Both need a variable name to live until the end of their block.
        const SoundMgr::Caller outer("the openAudio of the UI row Bag");
        {
            const SoundMgr::Caller inner("the sound step ping of the window Bag");
            SoundMgr::PlaySound(98, true);
        }
        SoundMgr::PlaySound(97, true);
    }
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(
                                  "[SoundMgr] Sound id is error:98, asked for by the sound step ping of the window Bag",
                                  "[SoundMgr] Sound id is error:97, asked for by the openAudio of the UI row Bag"));
    SoundMgr::StopSound(12345);  // unknown: nothing

    // A clip that cannot be loaded at once frees its instance; the caller still has its id.
    const int missing = SoundMgr::PlaySound(MISSING, false);
    ExpectErrors({"Asset load failed：bundle:sounds, astName:Missing"});
    ASSERT_GT(missing, 0);
    EXPECT_FALSE(SoundMgr::GetSoundFx(missing)->isUsed());
}

TEST_F(SoundMgrTest, AnEffectPlaysWithItsRowAndIsFreedByTheFirstEndCheckThatFindsItStopped) {
    Start();
    SoundMgr::Init();
    const int first = SoundMgr::PlaySound(EFFECT, false);
    const int second = SoundMgr::PlaySound(EFFECT, false);
    ASSERT_GT(first, 0);
    EXPECT_NE(first, second);
    // The reference stays good after the sound has ended, because a freed instance is kept for
    // reuse.
    const SoundFx& fx = *SoundMgr::GetSoundFx(first);
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_EQ(fx.soundType(), SoundMgr::SoundType::Sound);
    EXPECT_EQ(Source(first)->priority(), 10);
    EXPECT_FLOAT_EQ(Source(first)->volume(), 0.8f);
    // The length is in milliseconds: 1.2 s gives 1200.
    EXPECT_EQ(fx.soundAgent()->length(), 1200);
    EXPECT_EQ(Source(first)->node()->parent(), SoundMgr::soundListener());

    // At 1180 ms the clip of 1200 ms still has 20 ms to go; at 1280 ms it has ended and a check
    // has freed the instance.
    Advance(1180ms);
    EXPECT_TRUE(fx.isUsed());
    Advance(100ms);
    EXPECT_FALSE(fx.isUsed());
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_FALSE(Source(first)->enabled());

    // The next play reuses the first instance and its id; the old id now stops that play.
    EXPECT_EQ(SoundMgr::PlaySound(EFFECT, false), first);
    SoundMgr::StopSound(first);
    EXPECT_FALSE(fx.isUsed());
    EXPECT_FALSE(Source(first)->isPlaying());
}

TEST_F(SoundMgrTest, WaitingAsynchronousPlaysShareOneLoadAndAStoppedOneNeverStarts) {
    Start();
    SoundMgr::Init();
    // A looping effect is used so that the plays which start are still running when they are
    // looked at.
    const int a = SoundMgr::PlaySound(LOOP_EFFECT, true);
    const int b = SoundMgr::PlaySound(LOOP_EFFECT, true);
    const int c = SoundMgr::PlaySound(LOOP_EFFECT, true);
    EXPECT_THAT((std::set{a, b, c}), testing::SizeIs(3));
    EXPECT_EQ(Source(a), nullptr) << "waits for its clip";
    SoundMgr::StopSound(b);
    Advance(3);
    EXPECT_TRUE(Source(a)->isPlaying());
    EXPECT_TRUE(Source(c)->isPlaying());
    // Stopped while it waited, so the arriving clip gave it no source.
    EXPECT_EQ(Source(b), nullptr);
    EXPECT_FALSE(SoundMgr::GetSoundFx(b)->isUsed());
    EXPECT_EQ(Source(a)->clip, Source(c)->clip);
    EXPECT_EQ(ResMgr::BundleRefCount("sounds"), 1) << "one load";

    // An asynchronous load that fails frees its waiting plays; a later play tries again.
    const int missing = SoundMgr::PlaySound(MISSING, true);
    Advance(3);
    ExpectErrors({"no asset \"Missing\"", "Asset load failed：bundle:sounds, astName:Missing"});
    EXPECT_FALSE(SoundMgr::GetSoundFx(missing)->isUsed());
    // The failed play freed its instance, so the same id comes back, and the repeated errors show
    // that the failure was not remembered.
    EXPECT_EQ(SoundMgr::PlaySound(MISSING, true), missing);
    Advance(3);
    ExpectErrors({"no asset \"Missing\"", "Asset load failed：bundle:sounds, astName:Missing"});
}

TEST_F(SoundMgrTest, MusicVolumeAppliesAtOnceAndAMutedEffectVolumeRefusesOnlyNewEffects) {
    Start();
    SoundMgr::Init();
    const int music = SoundMgr::PlaySound(THEME, false);
    const int effect = SoundMgr::PlaySound(EFFECT, false);
    EXPECT_FLOAT_EQ(Source(music)->volume(), 0.6f);
    // A source that is already playing music follows the new volume, while the running effect
    // below keeps the 0.8 it started with.
    SoundMgr::SetMusicVolume(0);
    EXPECT_FLOAT_EQ(Source(music)->volume(), 0);
    SoundMgr::SetSoundVolume(0);
    EXPECT_FLOAT_EQ(Source(effect)->volume(), 0.8f);
    EXPECT_EQ(SoundMgr::PlaySound(EFFECT, false), -1);
    // Two seconds are four rounds of the 0.5 s theme, and more than the whole 1.2 s effect.
    Advance(2s);
    EXPECT_TRUE(Source(music)->isPlaying()) << "music loops until stopped";
    SoundMgr::StopSound(music);
    EXPECT_FALSE(Source(music)->isPlaying());
}

TEST_F(SoundMgrTest, PositionsAreRecordedFlatAndADestroyedSourceIsRemade) {
    Start();
    SoundMgr::Init();
    const int id = SoundMgr::PlaySoundAtPos(EFFECT, Vec3(1, 2, 3), false);
    const SoundFx& fx = *SoundMgr::GetSoundFx(id);
    EXPECT_TRUE(fx.isPlayPos());
    // The height is dropped: (1, 2, 3) is kept as (1, 0, 3).
    EXPECT_EQ(fx.pos(), Vec3(1, 0, 3));
    SoundMgr::StopSound(id);

    // Takes the source away from a pooled instance, as the loss of its node would; the next play
    // must make a new one instead of using the dead one.
    DestroyImmediate(Source(id)->node());
    EXPECT_EQ(SoundMgr::PlaySound(EFFECT, false), id);
    ASSERT_NE(Source(id), nullptr);
    EXPECT_TRUE(Source(id)->isPlaying());
    // A plain play clears the position mark that the instance had from its earlier use.
    EXPECT_FALSE(fx.isPlayPos());
}

TEST_F(SoundMgrTest, ADelayedSoundTweenPlaysItsClipOnceOnANodeThatGoesWhenItEnds) {
    Start();
    SoundMgr::Init();
    auto clip = AudioClip::Decode(MakeSineWav(0.1f, 440, 8000), AudioClip::Format::Wav, "blip.wav");
    KnDescr::playClipAt(std::any(clip), Vec3(4, 5, 6), 0.25f);
    KnDescr::playClipAt(std::any(42), Vec3(0), 1);  // no clip: nothing
    std::vector<Node*> nodes;
    for (Node* root : Scenes::active()->roots()) {
        if (root->name() == "One shot audio") nodes.push_back(root);
    }
    ASSERT_EQ(nodes.size(), 1u);
    // A Ref turns false when its object is destroyed, so it can be tested after the node is gone,
    // where a plain pointer could not.
    const Ref<AudioSource> source = nodes[0]->GetComponent<AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
    EXPECT_EQ(nodes[0]->transform()->position(), Vec3(4, 5, 6));
    // Twice the clip's 0.1 s, so the node has had time to go.
    Advance(200ms);
    EXPECT_FALSE(source);
}

}  // namespace
}  // namespace stage
