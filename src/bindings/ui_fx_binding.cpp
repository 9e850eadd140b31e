/*
 * Hooks animation, effect, countdown and layout calls of the window class, and the static calls
 * that start and stop reward flies, into Lua. Two registration objects, built during static
 * initialisation, each hold a name and a function that declares its methods once it is handed a
 * Lua state. The window methods join the class that UIBehaviourClass opens, so they extend it and
 * do not define a class of their own. Apart from Lua, static initialisation also gives
 * RewardFlyMgr a callback that turns an entity's rid into a position.
 */
#include <string>

#include "battle/actor/actor.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "bindings/ui_behaviour_binding.h"
#include "platform/lua/lua_bindings.h"
#include "ui/effects/reward_fly_mgr.h"

// The Lua faces of the window's animations, effects, countdown texts and layout groups, and of the reward flies.

namespace stage {

namespace {

using namespace ui_behaviour_binding;

// Overloads share one Lua name and differ in their parameter lists; the lambdas fill in what a
// shorter list leaves out. StopAllEffects without arguments passes true for isClearSys, so the
// short form is the wider one. Methods that need no filling in are bound by member pointer.
const LuaBindingRegistration uiBehaviourFx("UIBehaviour.fx", [](LuaState& lua) {
    UIBehaviourClass(lua)
        .Method("PlayAni", {"aniName"}, [](U& ui, Str name) { ui.PlayAni(name); })
        .Method("PlayAni", {"aniName", "onFinish"}, [](U& ui, Str name, F finish) { ui.PlayAni(name, finish); })
        .Method("IsAniPlaying", {"aniName"}, &U::IsAniPlaying)
        .Method("StopAni", {"aniName"}, &U::StopAni)
        .Method("StopAllAnis", {}, &U::StopAllAnis)
        .Method("PlayEffect", {"uiName", "effectId"},
                [](U& ui, Str n, int id) { ui.PlayEffect(n, id, {}, {}, 0, 0, false); })
        .Method("PlayEffect", {"uiName", "effectId", "stopFunc"},
                [](U& ui, Str n, int id, F stop) { ui.PlayEffect(n, id, {}, stop, 0, 0, false); })
        .Method("PlayEffect", {"uiName", "effectId", "stopFunc", "x", "y"},
                [](U& ui, Str n, int id, F stop, float x, float y) { ui.PlayEffect(n, id, {}, stop, x, y, false); })
        .Method("PlayEffect", {"uiName", "effectId", "startFunc", "stopFunc", "x", "y"},
                [](U& ui, Str n, int id, F start, F stop, float x, float y) {
                    // isBySys is fixed to false here, as in the three shorter overloads; only the
                    // form with seven parameters lets a script choose it. A function given alone
                    // is stopFunc, but once both are given startFunc comes first.
                    ui.PlayEffect(n, id, start, stop, x, y, false);
                })
        .Method("PlayEffect", {"uiName", "effectId", "startFunc", "stopFunc", "x", "y", "isBySys"}, &U::PlayEffect)
        .Method("SetEffectAnim", {"uiName", "effectId", "aniName"}, &U::SetEffectAnim)
        .Method("SetEffectScale", {"uiName", "effectId", "x", "y"}, &U::SetEffectScale)
        .Method("SetEffectRotation", {"uiName", "effectId", "x", "y", "z"}, &U::SetEffectRotation)
        .Method("MakeEffectFullScreen", {"uiName", "effectId", "refWidth", "refHeight"}, &U::MakeEffectFullScreen)
        .Method("StopEffect", {"uiName"}, [](U& ui, S n) { ui.StopEffect(n); })
        .Method("StopEffect", {"uiName", "effectId"}, [](U& ui, S n, int id) { ui.StopEffect(n, id); })
        .Method("IsPlayingEffect", {"uiName", "effectId"}, &U::IsPlayingEffect)
        .Method("StopAllEffects", {}, [](U& ui) { ui.StopAllEffects(true); })
        .Method("StopAllEffects", {"isClearSys"}, [](U& ui, bool all) { ui.StopAllEffects(all); })
        .Method("TextCD_OnComplete", {"uiName", "onComplete"}, &U::TextCD_OnComplete)
        .Method("TextCD_OnMoment", {"uiName", "moment", "onComplete"}, &U::TextCD_OnMoment)
        .Method("TextCD_Begin", {"uiName", "type", "endTime", "str"}, &U::TextCD_Begin, std::string())
        .Method("TextCD_BeginSomeTime", {"uiName", "type", "lastTime", "format"}, &U::TextCD_BeginSomeTime,
                std::string())
        .Method("TextCD_Stop", {"uiName"}, &U::TextCD_Stop)
        .Method("TextCD_Pause", {"uiName"}, &U::TextCD_Pause)
        .Method("TextCD_Resume", {"uiName"}, &U::TextCD_Resume)
        .Method("UIVertLayourGroup_Sort", {"uiName"}, &U::UIVertLayourGroup_Sort)
        .Method("UIHoriLayourGroup_Sort", {"uiName"}, &U::UIHoriLayourGroup_Sort);
});

// The LuaFunction() values after a function pointer belong to the callbacks that end its list: one
// for onComplete, and two in BeginFlyFromPos, where onOneComplete follows it.
const LuaBindingRegistration rewardFlyMgr("RewardFlyMgr", [](LuaState& lua) {
    lua.Class<RewardFlyMgr>("RewardFlyMgr")
        .Static("BeginFlyFromEntity",
                {"fxId", "entityRid", "xOffset", "yOffset", "dstUI", "dstUIName", "flyTime", "num", "onComplete"},
                &RewardFlyMgr::BeginFlyFromEntity, LuaFunction())
        .Static("BeginFlyFromUI", {"fxId", "srcUI", "srcUIName", "dstUI", "dstUIName", "flyTime", "num", "onComplete"},
                &RewardFlyMgr::BeginFlyFromUI, LuaFunction())
        .Static("BeginFlyFromPos",
                {"fxId", "x", "y", "dstUI", "dstUIName", "flyTime", "num", "onComplete", "onOneComplete"},
                &RewardFlyMgr::BeginFlyFromPos, LuaFunction(), LuaFunction())
        .Static("StopFlyEffect", {"fxId", "id"}, &RewardFlyMgr::StopFlyEffect);
});

// The flies find entities' bodies through the entity registry.
const bool entityLocatorJoined = [] {
    // The entity is looked up by rid on each call and no pointer is kept between calls, so an
    // entity that has gone gives no position.
    RewardFlyMgr::SetEntityLocator([](int rid) -> std::optional<Vec3> {
        Entity* entity = EntityMgr::Instance().GetEntity(rid);
        // An unknown rid yields a null entity, so this test must come before actor() is called.
        Actor* actor = entity ? entity->actor() : nullptr;
        if (!actor) return std::nullopt;
        return actor->position();
    });
    // The value only gives the constant an initialiser, which is what makes the lambda run once at
    // start-up.
    return true;
}();

}  // namespace

}  // namespace stage
