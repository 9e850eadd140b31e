#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"
#include "services/sound_mgr.h"

namespace stage {

namespace {

// Scripts keep changed volumes in the local store themselves.
const LuaBindingRegistration soundMgr("SoundMgr", [](LuaState& lua) {
    lua.Class<SoundMgr>("SoundMgr")
        .Static("PlaySound", {"soundId", "isAsync"}, &SoundMgr::PlaySound, true)
        .Static("StopSound", {"uniqueId"}, &SoundMgr::StopSound)
        .Static("SetSoundVolume", {"val"}, &SoundMgr::SetSoundVolume)
        .Static("SetMusicVolume", {"val"}, &SoundMgr::SetMusicVolume);
});

}  // namespace

}  // namespace stage
