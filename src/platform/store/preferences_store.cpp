/*
 * Keeps a map of typed values in memory and mirrors it to one JSON file. The file is read once, in
 * the constructor; after that reads are answered from the map alone. A change alters a copy of the
 * map and hands it to _Write, which replaces the file first and takes over the copy only
 * afterwards, so a write that throws leaves the map as it was.
 */
#include "platform/store/preferences_store.h"

#include "platform/assets/package.h"
#include "platform/util/console.h"
#include "platform/util/file.h"
#include "platform/util/format.h"

namespace stage {

namespace fs = std::filesystem;

PreferencesStore::PreferencesStore(fs::path file) : _file(std::move(file)) {
    std::error_code error;
    // symlink_status does not follow links, so a link to nothing still counts as a file here and
    // goes through the damage path instead of passing for a first run.
    if (!fs::exists(fs::symlink_status(_file, error))) return;
    std::string damage;
    try {
        _values = DecodeTypedValues(ReadFile(_file), _file.string());
        return;
    } catch (const StoreError& failure) {
        damage = failure.what();
    } catch (const FileError& failure) {
        damage = failure.what();
    }
    const fs::path aside = KeepDamaged(_file);
    Console::Err(Format("{0}; kept as {1}, the preferences start empty", damage, aside.filename().string()));
}

fs::path PreferencesStore::KeepCopy() {
    // += appends to the name without a separator: "preferences.json" gives
    // "preferences.json.damaged" in the same folder.
    const fs::path aside = fs::path(_file) += ".damaged";
    if (_copied) return aside;
    _copied = true;
    std::error_code error;
    // copy_file without options refuses an existing target, so the copy of an earlier run goes
    // first.
    fs::remove_all(aside, error);
    fs::copy_file(_file, aside, error);
    return aside;
}

PreferencesStore& PreferencesStore::Default() {
    // Never deleted, so the store stays usable while other statics are destroyed at exit.
    static auto& store =
        *new PreferencesStore(std::filesystem::path(StorageFolders::persistentDataPath()) / "preferences.json");
    return store;
}

bool PreferencesStore::Has(std::string_view key) const {
    return _values.contains(key);
}

std::optional<TypedValue> PreferencesStore::Get(std::string_view key) const {
    const auto& values = _values;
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
    TypedValues values = _values;
    values.insert_or_assign(std::string(key), std::move(value));
    _Write(std::move(values));
}

void PreferencesStore::Delete(std::string_view key) {
    TypedValues values = _values;
    // An absent key costs no write.
    if (const auto found = values.find(key); found != values.end()) {
        values.erase(found);
        _Write(std::move(values));
    }
}

void PreferencesStore::DeleteAll() {
    _Write({});
}

void PreferencesStore::_Write(TypedValues values) {
    try {
        // Encoding reads `values`, so it has to come before the move into _values.
        ReplaceFile(_file, EncodeTypedValues(values), FileAccess::OwnerOnly);
    } catch (const FileError& failure) {
        throw StoreError(failure.what());
    }
    _values = std::move(values);
}

}  // namespace stage
