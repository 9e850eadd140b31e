#include "platform/store/preferences_store.h"

#include "platform/assets/package.h"
#include "platform/util/file.h"
#include "platform/util/format.h"

namespace stage {

PreferencesStore::PreferencesStore(std::filesystem::path file) : _file(std::move(file)) {
    std::error_code error;
    if (!std::filesystem::exists(_file, error)) return;
    try {
        _values = DecodeTypedValues(ReadFile(_file), _file.string());
    } catch (const StoreError& damage) {
        _damage = damage;
    } catch (const FileError& failure) {
        _damage = StoreError(failure.what());
    }
}

PreferencesStore& PreferencesStore::Default() {
    static auto& store =
        *new PreferencesStore(std::filesystem::path(StorageFolders::persistentDataPath()) / "preferences.json");
    return store;
}

const TypedValues& PreferencesStore::_Values() const {
    if (_damage) throw *_damage;
    return _values;
}

bool PreferencesStore::Has(std::string_view key) const {
    return _Values().contains(key);
}

std::optional<TypedValue> PreferencesStore::Get(std::string_view key) const {
    const auto& values = _Values();
    const auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

int PreferencesStore::GetInt(std::string_view key, int fallback) const {
    const auto value = Get(key);
    return ValueOr(value ? &*value : nullptr, fallback);
}

float PreferencesStore::GetFloat(std::string_view key, float fallback) const {
    const auto value = Get(key);
    return ValueOr(value ? &*value : nullptr, fallback);
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto value = Get(key);
    return ValueOr(value ? &*value : nullptr, std::string(fallback));
}

void PreferencesStore::Set(std::string_view key, TypedValue value) {
    TypedValues values = _Values();
    values.insert_or_assign(std::string(key), std::move(value));
    _Write(std::move(values));
}

void PreferencesStore::Delete(std::string_view key) {
    TypedValues values = _Values();
    if (const auto found = values.find(key); found != values.end()) {
        values.erase(found);
        _Write(std::move(values));
    }
}

void PreferencesStore::DeleteAll() {
    _Write({});
    _damage.reset();
}

void PreferencesStore::_Write(TypedValues values) {
    try {
        ReplaceFile(_file, EncodeTypedValues(values), FileAccess::OwnerOnly);
    } catch (const FileError& failure) {
        throw StoreError(failure.what());
    }
    _values = std::move(values);
}

}  // namespace stage
