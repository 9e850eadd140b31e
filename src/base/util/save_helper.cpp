/*
 * Saves and reads small settings in the default save store, either in one shared store or in a
 * store named by the user id. The shared and per-user methods differ just in the store name they
 * hand on. Numbers are written as floats, so the integer getters go through `ReadInt`, which
 * accepts both number types, while the other getters leave the default to the store.
 */
#include "base/util/save_helper.h"

#include "platform/math/scalar.h"
#include "platform/store/save_store.h"

namespace stage {
namespace {

// Loads the entry with its stored type and then tests the types in turn. Note the argument order:
// `Load` takes the field first, this function the store first.
int ReadInt(std::string_view store, std::string_view field, int defVal) {
    const auto value = SaveStore::Default().Load(field, store);
    if (!value) return defVal;
    if (const int* integer = std::get_if<int>(&*value)) return *integer;
    // `Save` writes numbers as floats, so this branch serves what `SaveHelper` itself wrote: a
    // stored 7.9 reads as 7.
    if (const float* real = std::get_if<float>(&*value)) return ToInt(*real);
    return defVal;
}

}  // namespace

void SaveHelper::Save(std::string_view field, float value) {
    SaveStore::Default().Save(field, value, SHARED_STORE);
}

void SaveHelper::Save(std::string_view field, std::string_view value) {
    SaveStore::Default().Save(field, std::string(value), SHARED_STORE);
}

int SaveHelper::GetInt(std::string_view field, int defVal) {
    return ReadInt(SHARED_STORE, field, defVal);
}

float SaveHelper::GetFloat(std::string_view field, float defVal) {
    return SaveStore::Default().LoadFloat(field, defVal, SHARED_STORE);
}

std::string SaveHelper::GetString(std::string_view field, std::string_view defVal) {
    return SaveStore::Default().LoadString(field, defVal, SHARED_STORE);
}

void SaveHelper::SaveLocal(std::string_view userId, std::string_view field, float value) {
    SaveStore::Default().Save(field, value, userId);
}

void SaveHelper::SaveLocal(std::string_view userId, std::string_view field, std::string_view value) {
    SaveStore::Default().Save(field, std::string(value), userId);
}

int SaveHelper::GetLocalInt(std::string_view userId, std::string_view field, int defVal) {
    return ReadInt(userId, field, defVal);
}

float SaveHelper::GetLocalFloat(std::string_view userId, std::string_view field, float defVal) {
    return SaveStore::Default().LoadFloat(field, defVal, userId);
}

std::string SaveHelper::GetLocalString(std::string_view userId, std::string_view field, std::string_view defVal) {
    return SaveStore::Default().LoadString(field, defVal, userId);
}

}  // namespace stage
