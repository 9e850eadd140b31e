/*
 * Checks that scripts can play and stop sounds and set volumes through SoundMgr, using a generated
 * tone and small config tables in the test package. The constructor adds these files and main.lua,
 * starts Lua and initializes SoundMgr last. Wrong argument types and counts must raise Lua errors,
 * while an unknown sound id is only logged.
 */
#include <gmock/gmock.h>

#include "platform/audio/audio_clip.h"
#include "services/lua_mgr.h"
#include "services/sound_mgr.h"
#include "services/support/script_package.h"

namespace stage {
namespace {

using testing::HasSubstr;

class SoundMgrBindingTest : public ScriptPackageTest {
protected:
    SoundMgrBindingTest() {
        // Row 1 of the sound table has isLoop set to 1, so the tone does not end by itself and the
        // stop test depends on StopSound.
        maker.Add("bundles/sounds/Tone.wav", MakeSineWav(0.5f, 440, 8000))
            .Add("text/Cfg/Sound.tsv",
                 "id\tassetPath\tassetName\tisLoop\tisMusic\tpriority\n1\tsounds\tTone\t1\t0\t0\n")
            .Add("text/Cfg/GameSet.tsv", "id\tfield\tdefVal\n1\ts\t1\n2\tm\t1\n");
        Script("main.lua", "function fails(code) local ok, message = pcall(loadstring(code)) return message end");
        StartLua();
        SoundMgr::Init();
    }
    void Run(const std::string& code) { LuaMgr::Instance()->lua()->Run(code, "=test"); }
};

TEST_F(SoundMgrBindingTest, ScriptsPlayStopAndSetVolumes) {
    // `waiting` and `now` are globals because a later chunk stops them; locals would end with this
    // one. With the sound volume at 0, the call that gave an id before returns -1.
    Run(R"(
        waiting = SoundMgr.PlaySound(1)
        now = SoundMgr.PlaySound(1, false)
        assert(waiting > 0 and now > 0 and waiting ~= now and SoundMgr.PlaySound(0) == -1)
        SoundMgr.SetMusicVolume(0.5)
        SoundMgr.SetSoundVolume(0)
        assert(SoundMgr.PlaySound(1, false) == -1)
    )");
    EXPECT_FLOAT_EQ(SoundMgr::musicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(SoundMgr::soundVolume(), 0);
    Run("SoundMgr.StopSound(now) SoundMgr.StopSound(waiting) SoundMgr.StopSound(-1)");
    Advance(3);
    for (int id = 1; id < 100; ++id) {
        // An id may have no SoundFx at all; where one exists, it must no longer be in use.
        if (const SoundFx* fx = SoundMgr::GetSoundFx(id)) {
            EXPECT_FALSE(fx->isUsed()) << id;
        }
    }
}

TEST_F(SoundMgrBindingTest, AnUnknownIdNamesTheScriptLineThatPlayedIt) {
    LuaMgr::Instance()->lua()->Run("local a = 1\nSoundMgr.PlaySound(42)", "@game/hall.lua");
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("[SoundMgr] Sound id is error:42, asked for at game/hall.lua:2"));
}

TEST_F(SoundMgrBindingTest, HostileArgumentsAreLuaErrors) {
    for (const char* code : {"SoundMgr.PlaySound()", "SoundMgr.PlaySound('x')", "SoundMgr.StopSound({})",
                             "SoundMgr.SetSoundVolume()", "SoundMgr.PlaySoundAtPos(1, {x=0,y=0,z=0}, false)"}) {
        EXPECT_THAT(LuaMgr::Instance()->Invoke<std::string>("fails", code), HasSubstr("SoundMgr")) << code;
    }
}

}  // namespace
}  // namespace stage
