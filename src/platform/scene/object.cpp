/*
 * Gives an object a slot in a table and a generation, by which a handle can tell whether its
 * object still lives. Construction takes a vacant slot or appends one; retiring empties the slot
 * and raises its generation, so older handles no longer match even when a new object moves in.
 */
#include "platform/scene/object.h"

#include <limits>
#include <vector>

#include "platform/util/format.h"
#include "platform/util/immortal.h"
#include "platform/util/type_name.h"

namespace stage {
namespace {

struct ObjectTable {
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };

    std::vector<Slot> slots{1};  // slot 0 stays empty: it is what a null handle finds
    std::vector<uint32_t> vacant;
    int lastInstanceId = 0;
};

}  // namespace

Object* ObjectHandle::Resolve() const {
    const auto& slots = Immortal<ObjectTable>().slots;
    if (index >= slots.size()) return nullptr;  // a handle that no object ever had
    return slots[index].generation == generation ? slots[index].object : nullptr;
}

Object::Object() {
    auto& table = Immortal<ObjectTable>();
    if (table.vacant.empty()) {
        table.vacant.push_back(static_cast<uint32_t>(table.slots.size()));
        table.slots.emplace_back();
    }
    const uint32_t index = table.vacant.back();
    table.vacant.pop_back();
    table.slots[index].object = this;
    _handle = {index, table.slots[index].generation};
    // Runs from 1 to the largest int and then starts at 1 again: max % max + 1 is 1.
    _instanceId = table.lastInstanceId = table.lastInstanceId % std::numeric_limits<int>::max() + 1;
}

Object::~Object() {
    _Retire();
}

void Object::_Retire() {
    // The destructor comes here again after an early retirement; a second pass would list the slot
    // as vacant twice, and two objects would share it.
    if (isDestroyed()) return;
    auto& table = Immortal<ObjectTable>();
    table.slots[_handle.index] = {nullptr, _handle.generation + 1};
    table.vacant.push_back(_handle.index);
}

MissingObjectError::MissingObjectError(const std::type_info& type)
    : Error(Format("the {0} is missing or has been destroyed", ShortTypeName(type))) {}

}  // namespace stage
