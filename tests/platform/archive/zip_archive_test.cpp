/*
 * Builds small archives in memory with ZipWriter and reads them back through ZipArchive, checking
 * contents, entry order, encryption and errors. Most tests start from the bytes that Sample
 * returns, either whole, cut short or with one byte changed. Opening and reading are separate
 * stages: a broken container fails in OpenBytes, while changed entry data shows up when that entry
 * is read. The expected failures of both stages are ArchiveError, and the last test holds them to
 * that type for a whole range of damage.
 */
#include "platform/archive/zip_archive.h"

#include <gmock/gmock.h>

#include "support/temp_folder.h"

namespace stage {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// The names are out of alphabetical order on purpose of the order check, and tests use the
// positions: "old.txt" is entry 2 and "new.txt" entry 3. "payload" is stored uncompressed so that
// a test can find and change it in the finished bytes.
Bytes Sample() {
    ZipWriter writer;
    writer.Add("b/plain.txt", std::string(5000, 'x'));
    writer.Add("a/stored.bin", "payload", {.compress = false});
    writer.Add("old.txt", "traditional", {.encryption = ZipEncryption::Traditional, .password = "1.2.3.14"});
    writer.Add("new.txt", "aes", {.encryption = ZipEncryption::Aes256, .password = "1.2.3.14"});
    return writer.Finish();
}

std::vector<std::string> NamesOf(const ZipArchive& archive) {
    std::vector<std::string> names;
    for (const auto& entry : archive.entries()) names.push_back(entry.name);
    return names;
}

TEST(ZipArchiveTest, ReadsWhatWasWrittenInOrderWithEitherPassword) {
    const auto archive = ZipArchive::OpenBytes(Sample(), "sample.zip");
    EXPECT_THAT(NamesOf(archive), ElementsAre("b/plain.txt", "a/stored.bin", "old.txt", "new.txt"));
    EXPECT_EQ(archive.Read("b/plain.txt"), std::string(5000, 'x'));
    // Sample gives no compression option for this entry, so 5000 equal characters shrinking below
    // 100 bytes shows that Add compresses by default.
    EXPECT_LT(archive.entries()[0].compressedSize, 100u);
    EXPECT_EQ(archive.Read("a/stored.bin"), "payload");
    EXPECT_EQ(archive.entries()[2].encryption, ZipEncryption::Traditional);
    EXPECT_EQ(archive.Read("old.txt", "1.2.3.14"), "traditional");
    EXPECT_EQ(archive.entries()[3].encryption, ZipEncryption::Aes256);
    // Read takes an index as well as a name; index 3 is the fourth entry added.
    EXPECT_EQ(archive.Read(3, "1.2.3.14"), "aes");
}

TEST(ZipArchiveTest, RefusesMissingEntriesAndWrongPasswords) {
    const auto archive = ZipArchive::OpenBytes(Sample(), "sample.zip");
    EXPECT_THAT([&] { archive.Read("none"); }, ThrowsMessage<ArchiveError>(HasSubstr("sample.zip: there is no entry")));
    // An encrypted entry read without a password is an error, not an empty result.
    EXPECT_THROW(archive.Read("new.txt"), ArchiveError);
    EXPECT_THAT([&] { archive.Read("new.txt", "wrong"); },
                ThrowsMessage<ArchiveError>(AllOf(HasSubstr("sample.zip"), HasSubstr("\"new.txt\""))));
    // The traditional check byte lets one wrong password in 256 through: the CRC catches those.
    for (int guess = 0; guess < 300; ++guess) {
        // With 300 guesses at odds of one in 256, about 1.2 are expected to pass the check byte,
        // so the loop is likely to reach the later CRC check too.
        EXPECT_THROW(archive.Read("old.txt", "guess" + std::to_string(guess)), ArchiveError);
    }
}

TEST(ZipArchiveTest, SameEntriesGiveSameBytes) {
    // Each call uses a fresh writer, so anything that varied from one archive to the next would
    // make the two results differ.
    const auto make = [] {
        ZipWriter writer;
        writer.Add("z", "last");
        writer.Add("a", std::string(1000, 'a'));
        return writer.Finish();
    };
    EXPECT_EQ(make(), make());
    ZipWriter writer;
    writer.Add("a", "1");
    // A name may be added once; the second Add throws even though its content differs.
    EXPECT_THROW(writer.Add("a", "2"), ArchiveError);
    // The name "b" is new here, so what is refused is encryption without a password.
    EXPECT_THROW(writer.Add("b", "2", {.encryption = ZipEncryption::Aes128}), ArchiveError);
}

TEST(ZipArchiveTest, DamagedArchivesGiveOneErrorNamingThem) {
    const Bytes good = Sample();
    // A zip ends with a directory end record of at least 22 bytes, so losing 10 bytes breaks the
    // record a reader starts from.
    EXPECT_THAT([&] { ZipArchive::OpenBytes(good.substr(0, good.size() - 10), "cut.zip"); },
                ThrowsMessage<ArchiveError>(HasSubstr("cut.zip: not a readable zip archive")));
    EXPECT_THROW(ZipArchive::OpenBytes("", "empty.zip"), ArchiveError);
    // These bytes begin with the signature of a local file header but have no directory behind it.
    EXPECT_THROW(ZipArchive::OpenBytes("PK\x03\x04 not really", "fake.zip"), ArchiveError);

    Bytes flipped = good;
    const auto at = flipped.find("payload");  // stored data lies in the clear
    ASSERT_NE(at, Bytes::npos);
    flipped[at] = 'P';
    // Opening must succeed here, because the changed byte is entry data; the mismatch is reported
    // by Read.
    const auto archive = ZipArchive::OpenBytes(flipped, "flipped.zip");
    EXPECT_THAT([&] { archive.Read("a/stored.bin"); },
                ThrowsMessage<ArchiveError>(AllOf(HasSubstr("flipped.zip"), HasSubstr("damaged"))));

    const TempFolder folder;
    EXPECT_THAT([&] { ZipArchive::OpenFile(folder / "none.zip"); },
                ThrowsMessage<ArchiveError>(HasSubstr("none.zip: there is no such file")));
    WriteFile(folder / "good.zip", good);
    EXPECT_EQ(ZipArchive::OpenFile(folder / "good.zip").Read("a/stored.bin"), "payload");
}

TEST(ZipArchiveTest, NoDamageOfAnyByteGetsPastTheErrors) {
    ZipWriter writer;
    writer.Add("a.txt", "first entry", {.compress = false});
    writer.Add("b/c.json", std::string(200, '{'));
    writer.Add("d.bin", "secret", {.encryption = ZipEncryption::Aes256, .password = "pw"});
    const Bytes good = writer.Finish();
    // Holds the contract under test: a damaged archive may open or fail, but nothing except
    // ArchiveError may escape. The inner catch lets the remaining entries be tried after one has
    // failed.
    const auto readAll = [](Bytes bytes) {
        try {
            const auto archive = ZipArchive::OpenBytes(std::move(bytes), "damaged.zip");
            for (size_t index = 0; index < archive.entries().size(); ++index) {
                try {
                    archive.Read(index, "pw");
                } catch (const ArchiveError&) {
                }
            }
        } catch (const ArchiveError&) {
        }
    };
    for (size_t at = 0; at < good.size(); ++at) {
        // The masks flip the lowest bit, the highest bit and all eight: 0x50 becomes 0x51, 0xD0
        // and 0xAF.
        for (const char mask : {'\x01', '\x80', '\xff'}) {
            Bytes damaged = good;
            damaged[at] = static_cast<char>(damaged[at] ^ mask);
            EXPECT_NO_THROW(readAll(damaged)) << "byte " << at;
        }
        // The cuts begin with the empty archive at 0 and end one byte short of the whole.
        EXPECT_NO_THROW(readAll(good.substr(0, at))) << "cut at " << at;
    }
}

}  // namespace
}  // namespace stage
