#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/preferences_store.h"

namespace stage {

/// Named stores of typed values, each kept as one entry of a preferences store: JSON encrypted and authenticated
/// with AES-256-GCM under a key made at random for the installation and kept in a file that only its owner can read.
/// A store's name is only ever a key, never a path. Damage never stops a caller: a key file that is not a key is
/// logged as an error, kept beside as "save.key.damaged" and replaced by a new key; a store whose entry does not
/// decrypt or decode (as after a lost key) is logged as an error naming it and the file, a copy of the file is kept
/// as "<file>.damaged", and the store starts empty. Only a write that fails throws a StoreError. Main thread only.
class SaveStore {
public:
    static constexpr std::string_view DEFAULT_STORE = "ess.es";

    /// Makes the key file on first use when there is none.
    SaveStore(PreferencesStore& preferences, std::filesystem::path keyFile);

    /// The engine's: on PreferencesStore::Default(), with the key in "save.key" in the persistent folder.
    static SaveStore& Default();

    /// Writes the value; it is stored before the call returns.
    void Save(std::string_view key, TypedValue value, std::string_view store = DEFAULT_STORE);
    /// Writes every value in one write: a kill leaves all of them or none.
    void SaveAll(const TypedValues& values, std::string_view store = DEFAULT_STORE);
    /// The value, or nothing when the store or the key is absent.
    std::optional<TypedValue> Load(std::string_view key, std::string_view store = DEFAULT_STORE);
    /// The value, or `fallback` when it is absent or of another type.
    int LoadInt(std::string_view key, int fallback, std::string_view store = DEFAULT_STORE);
    float LoadFloat(std::string_view key, float fallback, std::string_view store = DEFAULT_STORE);
    std::string LoadString(std::string_view key, std::string_view fallback, std::string_view store = DEFAULT_STORE);

    bool KeyExists(std::string_view key, std::string_view store = DEFAULT_STORE);
    bool StoreExists(std::string_view store = DEFAULT_STORE);
    void DeleteKey(std::string_view key, std::string_view store = DEFAULT_STORE);
    /// Removes the store.
    void DeleteStore(std::string_view store = DEFAULT_STORE);

private:
    TypedValues _Read(std::string_view store);
    void _Write(std::string_view store, const TypedValues& values);
    const std::string& _Key();

    PreferencesStore& _preferences;
    std::filesystem::path _keyFile;
    std::string _key;
};

}  // namespace stage
