/*
 * Seals each named store into one text entry of the preferences and opens it again on each access.
 * A write goes from typed values to JSON, then through AES-256-GCM and Base64 into the
 * preferences; _Read takes the same steps backwards. Nothing decrypted is cached, so each change
 * reads the whole store, alters it and seals it anew. The key is the only state held here: _Key
 * loads or makes it when first needed.
 */
#include "platform/store/save_store.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "platform/assets/package.h"
#include "platform/util/base64.h"
#include "platform/util/console.h"
#include "platform/util/format.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

// In bytes: a 256-bit key, the 96-bit nonce usual for GCM and a full 128-bit tag. Entries already
// written depend on these sizes, since Open finds the parts by them.
constexpr size_t KEY_SIZE = 32, NONCE_SIZE = 12, TAG_SIZE = 16;
// Keeps the stores apart from other preferences in the same file: the default store is the entry
// "save:ess.es".
constexpr std::string_view ENTRY_PREFIX = "save:";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string EntryOf(std::string_view store) {
    return Format("{0}{1}", ENTRY_PREFIX, store);
}

std::string PlaceOf(std::string_view store) {
    return Format("save store \"{0}\"", store);
}

Bytes RandomBytes(size_t count) {
    Bytes bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        throw StoreError("the system gives no random bytes");
    }
    return bytes;
}

// AES-256-GCM, one way or the other. The store's name is authenticated with its content, so an entry moved to
// another name does not open. Decrypting checks `tag`; encrypting writes it. False when that fails.
bool RunCipher(bool encrypt, std::string_view key, std::string_view nonce, std::string_view name, std::string_view in,
               char* out, char* tag) {
    const auto bytes = [](std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); };
    auto* target = reinterpret_cast<unsigned char*>(out);
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    // The order matters. The cipher is chosen first, then the nonce length, and only then are key
    // and nonce given. The update without a target feeds the name as authenticated data and must
    // precede the content. The final step checks the tag when decrypting, so the expected tag is
    // set before it; when encrypting the tag exists only after it. By then a failed decryption has
    // already written to `out`, so the caller must discard that.
    return context && EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, encrypt) == 1 &&
           EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, NONCE_SIZE, nullptr) == 1 &&
           EVP_CipherInit_ex(context.get(), nullptr, nullptr, bytes(key), bytes(nonce), encrypt) == 1 &&
           (encrypt || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TAG_SIZE, tag) == 1) &&
           EVP_CipherUpdate(context.get(), nullptr, &length, bytes(name), name.size()) == 1 &&
           EVP_CipherUpdate(context.get(), target, &length, bytes(in), in.size()) == 1 &&
           EVP_CipherFinal_ex(context.get(), target + length, &length) == 1 &&
           (!encrypt || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TAG_SIZE, tag) == 1);
}

// The nonce, the cipher text and the tag.
Bytes Seal(std::string_view key, std::string_view name, std::string_view plain) {
    // A fresh nonce for each call, because GCM must not use one twice under the same key. 100
    // bytes of plain text give 128: the nonce at 0 to 11, the cipher text at 12 to 111, the tag at
    // 112 to 127.
    Bytes sealed = RandomBytes(NONCE_SIZE) + Bytes(plain.size() + TAG_SIZE, '\0');
    // A view into `sealed`, which must not be resized while the cipher runs.
    const std::string_view nonce(sealed.data(), NONCE_SIZE);
    if (!RunCipher(true, key, nonce, name, plain, sealed.data() + NONCE_SIZE,
                   sealed.data() + NONCE_SIZE + plain.size())) {
        throw StoreError(Format("{0}: cannot be encrypted", PlaceOf(name)));
    }
    return sealed;
}

std::optional<Bytes> Open(std::string_view key, std::string_view name, std::string_view sealed) {
    // Anything under 28 bytes would make the subtraction below wrap around. Exactly 28 is valid:
    // an empty plain text.
    if (sealed.size() < NONCE_SIZE + TAG_SIZE) return std::nullopt;
    const std::string_view cipher = sealed.substr(NONCE_SIZE, sealed.size() - NONCE_SIZE - TAG_SIZE);
    // A copy, because RunCipher takes the tag through a writable pointer that serves both
    // directions.
    Bytes tag(sealed.substr(sealed.size() - TAG_SIZE));
    Bytes plain(cipher.size(), '\0');
    if (!RunCipher(false, key, sealed.substr(0, NONCE_SIZE), name, cipher, plain.data(), tag.data())) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace

SaveStore::SaveStore(PreferencesStore& preferences, fs::path keyFile)
    : _preferences(preferences), _keyFile(std::move(keyFile)) {}

SaveStore& SaveStore::Default() {
    static auto& store =
        *new SaveStore(PreferencesStore::Default(), fs::path(StorageFolders::persistentDataPath()) / "save.key");
    return store;
}

// Returns the cached key, else the one in the key file, else a new one. A failure to write a new
// key throws StoreError and leaves _key empty, so the next call tries again.
const std::string& SaveStore::_Key() {
    if (!_key.empty()) return _key;
    std::error_code error;
    if (fs::exists(fs::symlink_status(_keyFile, error))) {
        std::string damage;
        try {
            Bytes key = ReadFile(_keyFile);
            if (key.size() == KEY_SIZE) {
                // A copy or a restore may have widened the file's rights: only its owner may read it.
                constexpr auto others = fs::perms::group_all | fs::perms::others_all;
                if ((fs::status(_keyFile, error).permissions() & others) != fs::perms::none) {
                    fs::permissions(_keyFile, others, fs::perm_options::remove, error);
                }
                // The assignment yields the member itself, so the returned reference stays good
                // after `key` is gone.
                return _key = std::move(key);
            }
            damage = Format("a key of {0} bytes, expected {1}", key.size(), KEY_SIZE);
        } catch (const FileError& failure) {
            damage = failure.what();
        }
        // The stores sealed with it cannot be opened again: each is found damaged at its first read, and starts empty.
        const fs::path aside = KeepDamaged(_keyFile);
        Console::Err(Format("{0}: damaged: {1}; kept as {2}, a new key is made", _keyFile.string(), damage,
                            aside.filename().string()));
    }
    // Reached when there was no key file or when it was damaged.
    Bytes key = RandomBytes(KEY_SIZE);
    try {
        // The key is on disk before it is cached or used: otherwise a store could be sealed with a
        // key that the next run does not have.
        ReplaceFile(_keyFile, key, FileAccess::OwnerOnly);
    } catch (const FileError& failure) {
        throw StoreError(failure.what());
    }
    return _key = std::move(key);
}

// Each step runs only if the one before gave something. An entry that is no text, bad Base64 and a
// failed decryption all end in the same damage message; a text that decrypts but does not decode
// gets its own. An absent entry is simply an empty store.
TypedValues SaveStore::_Read(std::string_view store) {
    const auto entry = _preferences.Get(EntryOf(store));
    if (!entry) return {};
    const auto* text = std::get_if<std::string>(&*entry);
    const auto sealed = text ? FromBase64(*text) : std::nullopt;
    const auto plain = sealed ? Open(_Key(), store, *sealed) : std::nullopt;
    std::string damage;
    if (plain) {
        try {
            return DecodeTypedValues(*plain, PlaceOf(store));
        } catch (const StoreError& failure) {
            damage = Format("{0} in {1}", failure.what(), _preferences.file().string());
        }
    } else {
        damage = Format("{0} in {1}: damaged: it does not decrypt with this installation's key {2}", PlaceOf(store),
                        _preferences.file().string(), _keyFile.filename().string());
    }
    // The store goes on empty; the file as it was is kept for diagnosis.
    const fs::path aside = _preferences.KeepCopy();
    Console::Err(Format("{0}; kept a copy as {1}, the store starts empty", damage, aside.filename().string()));
    // Comes after the copy, which still has to hold the entry. With it gone, later reads find an
    // empty store and do not report the damage again.
    _preferences.Delete(EntryOf(store));
    return {};
}

void SaveStore::_Write(std::string_view store, const TypedValues& values) {
    // Sealed bytes are arbitrary, while preferences texts are UTF-8 inside JSON, hence the Base64.
    _preferences.SetString(EntryOf(store), ToBase64(Seal(_Key(), store, EncodeTypedValues(values))));
}

void SaveStore::Save(std::string_view key, TypedValue value, std::string_view store) {
    TypedValues values = _Read(store);
    values.insert_or_assign(std::string(key), std::move(value));
    _Write(store, values);
}

void SaveStore::SaveAll(const TypedValues& values, std::string_view store) {
    TypedValues stored = _Read(store);
    // Merges, so keys that `values` lacks stay: {a:1, b:2} saved with {b:3, c:4} becomes {a:1,
    // b:3, c:4}.
    for (const auto& [key, value] : values) stored.insert_or_assign(key, value);
    _Write(store, stored);
}

std::optional<TypedValue> SaveStore::Load(std::string_view key, std::string_view store) {
    // Decrypts the whole store for one key; a caller that needs many values pays for that each
    // time.
    const TypedValues values = _Read(store);
    const auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

int SaveStore::LoadInt(std::string_view key, int fallback, std::string_view store) {
    const auto value = Load(key, store);
    return ValueOr(value ? &*value : nullptr, fallback);
}

float SaveStore::LoadFloat(std::string_view key, float fallback, std::string_view store) {
    const auto value = Load(key, store);
    return ValueOr(value ? &*value : nullptr, fallback);
}

std::string SaveStore::LoadString(std::string_view key, std::string_view fallback, std::string_view store) {
    const auto value = Load(key, store);
    return ValueOr(value ? &*value : nullptr, std::string(fallback));
}

bool SaveStore::KeyExists(std::string_view key, std::string_view store) {
    return _Read(store).contains(key);
}

bool SaveStore::StoreExists(std::string_view store) {
    // Looks only for the entry and does not decrypt it, so a damaged store exists until its first
    // read removes it.
    return _preferences.Has(EntryOf(store));
}

void SaveStore::DeleteKey(std::string_view key, std::string_view store) {
    TypedValues values = _Read(store);
    // An absent key causes no write. Deleting the last key leaves an empty store that still
    // exists; DeleteStore removes the entry.
    if (const auto found = values.find(key); found != values.end()) {
        values.erase(found);
        _Write(store, values);
    }
}

void SaveStore::DeleteStore(std::string_view store) {
    // Needs neither the key nor a readable entry.
    _preferences.Delete(EntryOf(store));
}

}  // namespace stage
