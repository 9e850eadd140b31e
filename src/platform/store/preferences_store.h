#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/typed_value.h"

namespace stage {

/// Typed values kept between runs in one file. Every change replaces the file and syncs it before it returns, so a
/// kill at any instant leaves the old content or the new. A file that cannot be read (torn, garbage, a folder) is
/// logged as an error naming it, kept beside it as "<file>.damaged" for diagnosis, and the store starts empty: no
/// damage on the device keeps the game from starting. A write that fails throws a StoreError. Main thread only.
class PreferencesStore {
public:
    /// Reads the file when there is one.
    explicit PreferencesStore(std::filesystem::path file);

    /// The store that the engine keeps in the persistent folder: "preferences.json" there. Needs a mounted package.
    static PreferencesStore& Default();

    const std::filesystem::path& file() const { return _file; }

    bool Has(std::string_view key) const;
    /// The value, or nothing.
    std::optional<TypedValue> Get(std::string_view key) const;
    /// The value, or `fallback` when there is none or it is of another type.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    void Set(std::string_view key, TypedValue value);
    void SetInt(std::string_view key, int value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
    void Delete(std::string_view key);
    /// Empties the store.
    void DeleteAll();
    /// Copies the file to "<file>.damaged", for diagnosis of an entry that its owner found damaged, and returns that
    /// name. Only the first call of a run copies, so that the copy holds every entry found damaged in it.
    std::filesystem::path KeepCopy();

private:
    void _Write(TypedValues values);

    std::filesystem::path _file;
    TypedValues _values;
    bool _copied = false;
};

}  // namespace stage
