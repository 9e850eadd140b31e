#include "services/input_mgr.h"

#include "base/event/event_mgr.h"
#include "base/util/log.h"
#include "platform/util/immortal.h"

namespace stage {

namespace {

std::unique_ptr<FingerHandler>& Handler() {
    return Immortal<std::unique_ptr<FingerHandler>>();
}

}  // namespace

FingerHandler::FingerHandler() {
    _fingers.reserve(static_cast<size_t>(MAX_FINGERS));
    _fingerIds.reserve(static_cast<size_t>(MAX_FINGERS));
}

void InputMgr::Init() {
    auto handler = std::make_unique<FingerHandler>();
    handler->onTwoFingerMove(&InputMgr::_OnTwoFingerMove);
    handler->onOneFingerMove(&InputMgr::_OnOneFingerMove);
    Handler() = std::move(handler);
}

FingerHandler* InputMgr::fingerHandler() {
    return Handler().get();
}

void InputMgr::_OnTwoFingerMove(float dis) {
    EventMgr::Notify(EventTwoFingerMove, dis);
}

void InputMgr::_OnOneFingerMove(const Vec3& dir, float dis) {
    Log::Err<InputMgr>("dir = {0}, dis = {1}", dir, dis);
}

}  // namespace stage
