#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/util/error.h"
#include "platform/util/file.h"

namespace stage {

/// A zip archive that cannot be opened or read. The message names the archive and, where there is one, the entry.
class ArchiveError : public Error {
public:
    using Error::Error;
};

/// `Unsupported` is any other method: such an entry cannot be read.
enum class ZipEncryption { None, Traditional, Aes128, Aes192, Aes256, Unsupported };

/// One entry of the central directory.
struct ZipEntry {
    std::string name;
    uint64_t size = 0;
    uint64_t compressedSize = 0;
    ZipEncryption encryption = ZipEncryption::None;
    /// A name that ends in "/".
    bool isFolder = false;
};

/// A zip archive opened for reading, from a file or from bytes. Entries keep the archive's order. The CRC of every
/// entry is checked as it is read. Not safe to share between threads.
class ZipArchive {
public:
    /// `label` names the archive in errors; by default the path. Throws ArchiveError for a missing, truncated or
    /// malformed archive.
    static ZipArchive OpenFile(const std::filesystem::path& path);
    static ZipArchive OpenBytes(Bytes bytes, std::string label);

    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ~ZipArchive();

    const std::string& label() const { return _label; }
    const std::vector<ZipEntry>& entries() const { return _entries; }
    /// The entry's index, or nothing.
    std::optional<size_t> Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name).has_value(); }

    /// The entry's bytes. `password` opens an encrypted entry, traditional or AES; it is ignored for a plain one.
    /// Throws ArchiveError for a missing entry, a wrong or missing password, or damaged data.
    Bytes Read(std::string_view name, std::string_view password = {}) const;
    Bytes Read(size_t index, std::string_view password = {}) const;

private:
    struct Handle;
    ZipArchive(std::unique_ptr<Handle> handle, std::string label);

    std::unique_ptr<Handle> _handle;
    std::string _label;
    std::vector<ZipEntry> _entries;
};

/// Builds a zip archive in memory. The same entries give the same bytes, except for encrypted ones, whose salt is
/// random: entries are written in the order added, every time stamp is 1980-01-01 and no extra fields are added.
class ZipWriter {
public:
    struct Options {
        bool compress = true;
        ZipEncryption encryption = ZipEncryption::None;
        /// Required with an encryption.
        std::string password;
    };

    ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;
    ~ZipWriter();

    /// A second entry of the same name is an ArchiveError.
    void Add(std::string name, Bytes bytes, const Options& options);
    void Add(std::string name, Bytes bytes) { Add(std::move(name), std::move(bytes), Options()); }
    /// The archive's bytes. The writer is empty afterwards.
    Bytes Finish();

private:
    struct Pending {
        std::string name;
        Bytes bytes;
        Options options;
    };
    std::vector<Pending> _pending;
};

}  // namespace stage
