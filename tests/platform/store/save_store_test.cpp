/*
 * Checks encrypted named stores that live as entries inside one preferences file, with their key
 * in a separate file. A save goes from SaveStore through PreferencesStore to disk; the tests then
 * open both again on the same files to see what was really stored. Damage is made by altering an
 * entry, the key file or the process's file size limit. In each case the error must be reported
 * and later saves must work.
 */
#include "platform/store/save_store.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>

#include "platform/util/file.h"
#include "support/console_test.h"
#include "support/temp_folder.h"

namespace stage {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Members are built in the order they are declared: the paths need the folder, and store needs
// both preferences and the key path, so this order must hold.
class SaveStoreTest : public ConsoleTest {
protected:
    TempFolder folder;
    std::filesystem::path preferencesFile = folder / "preferences.json", keyFile = folder / "save.key";
    PreferencesStore preferences{preferencesFile};
    SaveStore store{preferences, keyFile};
};

TEST_F(SaveStoreTest, NamedStoresKeepTypedValuesApartAndEncrypted) {
    store.Save("app_version", 5);
    store.Save("volume", 0.5f, "gess.es");
    store.Save("name", std::string("secret words"), "10001");
    // A store's name and a key are only text inside the preferences file, so one that looks like a
    // path leads to no other place on disk.
    store.Save("../../escape", 1, "../../escape");

    // A second pair on the same files reads from disk and shares no memory with the fixture's
    // stores.
    PreferencesStore reopened(preferencesFile);
    SaveStore again(reopened, keyFile);
    EXPECT_EQ(again.LoadInt("app_version", -1), 5);
    // The same key in another store is a different value, so the default comes back.
    EXPECT_EQ(again.LoadInt("app_version", -1, "gess.es"), -1);
    EXPECT_EQ(again.LoadFloat("volume", 0, "gess.es"), 0.5f);
    EXPECT_EQ(again.LoadString("name", "", "10001"), "secret words");
    // The value under this key is a string; asked for as an integer it counts as absent.
    EXPECT_EQ(again.LoadInt("name", 9, "10001"), 9);
    EXPECT_EQ(again.LoadInt("app_version", -1, "never written"), -1);
    EXPECT_TRUE(again.KeyExists("../../escape", "../../escape"));

    EXPECT_THAT(ReadFile(preferencesFile), Not(HasSubstr("secret")));
    // The names of keys are hidden as well as the values.
    EXPECT_THAT(ReadFile(preferencesFile), Not(HasSubstr("app_version")));
    // The two files are the preferences and the key.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);  // no file per store
    EXPECT_EQ(std::filesystem::status(keyFile).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    again.DeleteKey("app_version");
    EXPECT_FALSE(again.KeyExists("app_version"));
    // Deleting the last key leaves an empty store that still exists; DeleteStore is what removes
    // it.
    EXPECT_TRUE(again.StoreExists());
    again.DeleteStore();
    EXPECT_FALSE(again.StoreExists());
}

TEST_F(SaveStoreTest, AStoreThatDoesNotOpenIsLoggedKeptAsideAndStartsEmpty) {
    store.Save("res_code", 12);
    store.Save("kept", 1, "other");
    // Each named store is one string in the preferences, under "save:" and its name. ess.es is the
    // store used when no name is given.
    const std::string entry = preferences.GetString("save:ess.es");
    // The entry begins with a random nonce: change its first letter, whatever it is.
    preferences.SetString("save:ess.es", (entry[0] == 'A' ? "B" : "A") + entry.substr(1));
    // Read after the change and before the load, because the copy set aside must equal the file as
    // the load found it.
    const Bytes damaged = ReadFile(preferencesFile);

    // The entry was changed behind the store's back, so this load must look at the preferences
    // again and not at values it remembers.
    EXPECT_EQ(store.LoadInt("res_code", -1), -1);
    EXPECT_THAT(TakeErrors(),
                ElementsAre(AllOf(HasSubstr("save store \"ess.es\" in "), HasSubstr("preferences.json: damaged"),
                                  HasSubstr("kept a copy as preferences.json.damaged"))));
    EXPECT_EQ(ReadFile(std::filesystem::path(preferencesFile) += ".damaged"), damaged);
    EXPECT_EQ(store.LoadInt("kept", 0, "other"), 1) << "the other stores are untouched";
    store.Save("res_code", 13);
    EXPECT_EQ(store.LoadInt("res_code", 0), 13);

    // An entry moved under another store's name does not open either.
    preferences.SetString("save:ess.es", preferences.GetString("save:other"));
    EXPECT_FALSE(store.KeyExists("kept"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("damaged")));
}

TEST_F(SaveStoreTest, AFullDiskIsAnErrorAndLosesNothingStored) {
    store.Save("gold", 100);
    store.Save("name", std::string("kept"), "10001");
    const Bytes before = ReadFile(preferencesFile);

    // No file may grow past a few bytes more than the store has now: the next bigger write fails part way, as on a
    // full disk. The test has a process of its own.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{before.size() + 16, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The 4096 characters go far past the 16 spare bytes, so this write can't complete.
    EXPECT_THROW(store.Save("diary", std::string(4096, 'x'), "10001"), StoreError);

    EXPECT_EQ(ReadFile(preferencesFile), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);  // no draft is left
    PreferencesStore reopened(preferencesFile);
    SaveStore again(reopened, keyFile);
    EXPECT_EQ(again.LoadInt("gold", 0), 100);
    EXPECT_EQ(again.LoadString("name", "", "10001"), "kept");
    EXPECT_FALSE(again.KeyExists("diary", "10001"));
    // The store that failed to write still holds what is on disk, and takes a change that fits.
    EXPECT_FALSE(store.KeyExists("diary", "10001"));
    // 101 has as many digits as 100, so the file stays below the limit that still applies.
    store.Save("gold", 101);
    PreferencesStore third(preferencesFile);
    EXPECT_EQ(SaveStore(third, keyFile).LoadInt("gold", 0), 101);
}

TEST_F(SaveStoreTest, TheKeyIsMadeOnceAndALostOrDamagedKeyStartsTheStoresAfresh) {
    store.Save("a", 1);
    const Bytes key = ReadFile(keyFile);
    EXPECT_EQ(key.size(), 32u);
    // Opens the key file to everyone; the next SaveStore on it must take the others' rights away
    // again without changing the key.
    std::filesystem::permissions(keyFile, std::filesystem::perms::all);
    PreferencesStore reopened(preferencesFile);
    EXPECT_EQ(SaveStore(reopened, keyFile).LoadInt("a", 0), 1);
    EXPECT_EQ(ReadFile(keyFile), key);
    EXPECT_EQ(std::filesystem::status(keyFile).permissions() & std::filesystem::perms::others_all,
              std::filesystem::perms::none);

    // The "lost" entry does nothing because the loop has already removed the key file by then.
    const std::vector<std::pair<const char*, std::function<void()>>> damages = {
        {"short", [&] { WriteFile(keyFile, "short"); }},
        {"a folder", [&] { std::filesystem::create_directories(keyFile / "inside"); }},
        {"lost", [] {}},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(keyFile);
        damage();
        // Must be read before the new SaveStore is used, since a fresh key then takes the missing
        // file's place.
        const bool lost = !std::filesystem::exists(keyFile);
        PreferencesStore preferences(preferencesFile);
        SaveStore again(preferences, keyFile);
        // The entry was encrypted with the previous key, so it can't be opened with the new one
        // and the default comes back.
        EXPECT_EQ(again.LoadInt("a", -1), -1);
        const auto errors = TakeErrors();
        if (lost) {
            EXPECT_THAT(errors, ElementsAre(HasSubstr("does not decrypt with this installation's key save.key")));
        } else {
            // A damaged key gives two errors in this order: one for the key file, then one for the
            // entry that no longer opens. A lost key gives just the second.
            EXPECT_THAT(errors, ElementsAre(HasSubstr("save.key: damaged"), HasSubstr("does not decrypt")));
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(keyFile) += ".damaged"));
        }
        EXPECT_EQ(ReadFile(keyFile).size(), 32u);
        // Stores an entry under the new key, which also gives the next round something that its
        // own new key can't open.
        again.Save("a", 1);
        PreferencesStore third(preferencesFile);
        // Reading through fresh objects shows that the new key itself was saved and not just held
        // in memory.
        EXPECT_EQ(SaveStore(third, keyFile).LoadInt("a", 0), 1);
    }
}

}  // namespace
}  // namespace stage
