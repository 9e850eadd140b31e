#include "services/lua_helper.h"

#include "base/util/game_util.h"
#include "core/text/id_utility.h"
#include "core/update/res_monitor.h"
#include "platform/engine/device.h"

namespace stage {

int LuaHelper::platform() {
    return Device::platform() == "Android" ? ANDROID : 0;
}

std::string LuaHelper::platformName() {
    return std::string(Device::platform());
}

std::string LuaHelper::GetVersionDesc() {
    return GameUtil::Code2Desc(ResMonitor::gameVersion());
}

std::string LuaHelper::GetResCodeDesc() {
    return GameUtil::Code2Desc(ResMonitor::resCode());
}

std::string LuaHelper::GetUniqueRid() {
    return IdUtility::GetUniqueRid();
}

}  // namespace stage
