#include "platform/archive/zip_archive.h"

#include <zip.h>

#include <algorithm>

#include "platform/util/format.h"
#include "platform/util/scope_exit.h"

namespace stage {
namespace {

std::string ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string ErrorText(zip_error_t* error) {
    return zip_error_strerror(error);
}

ZipEncryption EncryptionOf(uint16_t method) {
    switch (method) {
        case ZIP_EM_NONE:
            return ZipEncryption::None;
        case ZIP_EM_TRAD_PKWARE:
            return ZipEncryption::Traditional;
        case ZIP_EM_AES_128:
            return ZipEncryption::Aes128;
        case ZIP_EM_AES_192:
            return ZipEncryption::Aes192;
        case ZIP_EM_AES_256:
            return ZipEncryption::Aes256;
        default:
            return ZipEncryption::Unsupported;
    }
}

uint16_t MethodOf(ZipEncryption encryption) {
    switch (encryption) {
        case ZipEncryption::None:
            return ZIP_EM_NONE;
        case ZipEncryption::Traditional:
            return ZIP_EM_TRAD_PKWARE;
        case ZipEncryption::Aes128:
            return ZIP_EM_AES_128;
        case ZipEncryption::Aes192:
            return ZIP_EM_AES_192;
        case ZipEncryption::Aes256:
        case ZipEncryption::Unsupported:
            return ZIP_EM_AES_256;
    }
    return ZIP_EM_NONE;
}

// DOS date of 1980-01-01, the earliest that a zip can hold; time 00:00:00.
constexpr uint16_t FIXED_DOS_DATE = (1 << 5) | 1;
constexpr uint16_t FIXED_DOS_TIME = 0;

}  // namespace

struct ZipArchive::Handle {
    Bytes bytes;  // the archive's own copy, when it was opened from memory
    zip_t* archive = nullptr;
    ~Handle() {
        if (archive) zip_discard(archive);
    }
};

ZipArchive::ZipArchive(std::unique_ptr<Handle> handle, std::string label)
    : _handle(std::move(handle)), _label(std::move(label)) {
    const zip_int64_t count = zip_get_num_entries(_handle->archive, 0);
    _entries.reserve(count > 0 ? count : 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        if (zip_stat_index(_handle->archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
            throw ArchiveError(Format("{0}: entry {1} cannot be read: {2}", _label, index,
                                      ErrorText(zip_get_error(_handle->archive))));
        }
        ZipEntry entry;
        entry.name = stat.name;
        entry.size = stat.valid & ZIP_STAT_SIZE ? stat.size : 0;
        entry.compressedSize = stat.valid & ZIP_STAT_COMP_SIZE ? stat.comp_size : 0;
        entry.encryption = EncryptionOf(stat.encryption_method);  // 0 unless the entry says otherwise
        entry.isFolder = !entry.name.empty() && entry.name.back() == '/';
        _entries.push_back(std::move(entry));
    }
}

ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

ZipArchive ZipArchive::OpenFile(const std::filesystem::path& path) {
    std::error_code sizeError;
    if (std::filesystem::file_size(path, sizeError) == 0 && !sizeError) {
        throw ArchiveError(Format("{0}: not a zip archive: the file is empty", path.string()));
    }
    auto handle = std::make_unique<Handle>();
    int code = 0;
    handle->archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!handle->archive) {
        if (code == ZIP_ER_NOENT) throw ArchiveError(Format("{0}: there is no such file", path.string()));
        throw ArchiveError(Format("{0}: not a readable zip archive: {1}", path.string(), ErrorText(code)));
    }
    return ZipArchive(std::move(handle), path.string());
}

ZipArchive ZipArchive::OpenBytes(Bytes bytes, std::string label) {
    if (bytes.empty()) throw ArchiveError(Format("{0}: not a zip archive: it is empty", label));
    auto handle = std::make_unique<Handle>();
    handle->bytes = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    const ScopeExit endError([&] { zip_error_fini(&error); });
    zip_source_t* source = zip_source_buffer_create(handle->bytes.data(), handle->bytes.size(), 0, &error);
    if (!source) throw ArchiveError(Format("{0}: {1}", label, ErrorText(&error)));
    handle->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!handle->archive) {
        zip_source_free(source);
        throw ArchiveError(Format("{0}: not a readable zip archive: {1}", label, ErrorText(&error)));
    }
    return ZipArchive(std::move(handle), std::move(label));
}

std::optional<size_t> ZipArchive::Find(std::string_view name) const {
    const zip_int64_t index = zip_name_locate(_handle->archive, std::string(name).c_str(), 0);
    if (index < 0) return std::nullopt;
    return static_cast<size_t>(index);
}

Bytes ZipArchive::Read(std::string_view name, std::string_view password) const {
    const auto index = Find(name);
    if (!index) throw ArchiveError(Format("{0}: there is no entry \"{1}\"", _label, name));
    return Read(*index, password);
}

Bytes ZipArchive::Read(size_t index, std::string_view password) const {
    if (index >= _entries.size()) throw ArchiveError(Format("{0}: there is no entry {1}", _label, index));
    const ZipEntry& entry = _entries[index];
    // The library loses memory when it refuses a method, so such entries are refused here.
    if (entry.encryption == ZipEncryption::Unsupported) {
        throw ArchiveError(Format("{0}: entry \"{1}\" is encrypted in a way that cannot be read", _label, entry.name));
    }
    const std::string key(password);
    zip_file_t* file = zip_fopen_index_encrypted(_handle->archive, index, 0, key.empty() ? nullptr : key.c_str());
    if (!file) {
        throw ArchiveError(Format("{0}: entry \"{1}\" cannot be opened: {2}", _label, entry.name,
                                  ErrorText(zip_get_error(_handle->archive))));
    }
    const auto fail = [&](std::string_view what) {
        std::string text =
            Format("{0}: entry \"{1}\" {2}: {3}", _label, entry.name, what, ErrorText(zip_file_get_error(file)));
        zip_fclose(file);
        throw ArchiveError(text);
    };
    // The directory's size may lie: it is checked against what is read, and only trusted so far for memory.
    constexpr uint64_t MOST_RESERVED = uint64_t{64} << 20;
    Bytes bytes;
    bytes.reserve(std::min(entry.size, MOST_RESERVED));
    for (char chunk[65536];;) {
        const zip_int64_t count = zip_fread(file, chunk, sizeof chunk);
        if (count < 0) fail("is damaged");
        if (count == 0) break;
        bytes.append(chunk, count);
    }
    if (bytes.size() != entry.size) fail("is shorter than its directory says");
    if (const int code = zip_fclose(file); code != 0) {
        throw ArchiveError(Format("{0}: entry \"{1}\" is damaged: {2}", _label, entry.name, ErrorText(code)));
    }
    return bytes;
}

ZipWriter::ZipWriter() = default;
ZipWriter::~ZipWriter() = default;

void ZipWriter::Add(std::string name, Bytes bytes, const Options& options) {
    for (const auto& pending : _pending) {
        if (pending.name == name) throw ArchiveError(Format("two entries are named \"{0}\"", name));
    }
    if (options.encryption != ZipEncryption::None && options.password.empty()) {
        throw ArchiveError(Format("entry \"{0}\" is to be encrypted without a password", name));
    }
    _pending.push_back({std::move(name), std::move(bytes), options});
}

Bytes ZipWriter::Finish() {
    const auto pending = std::exchange(_pending, {});
    zip_error_t error;
    zip_error_init(&error);
    const ScopeExit endError([&] { zip_error_fini(&error); });
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) throw ArchiveError(Format("cannot make an archive: {0}", ErrorText(&error)));
    zip_source_keep(target);
    const ScopeExit freeTarget([&] { zip_source_free(target); });
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive) throw ArchiveError(Format("cannot make an archive: {0}", ErrorText(&error)));

    const auto fail = [&](const std::string& name) {
        std::string text = Format("cannot add \"{0}\" to an archive: {1}", name, ErrorText(zip_get_error(archive)));
        zip_discard(archive);
        throw ArchiveError(text);
    };
    for (const auto& entry : pending) {
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        if (!source) fail(entry.name);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            fail(entry.name);
        }
        const zip_int32_t method = entry.options.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
        // The traditional cipher checks its password against the time that it was written with, so those
        // entries keep it; they are not the same twice anyway.
        const bool keepsTime = entry.options.encryption == ZipEncryption::Traditional;
        if (zip_set_file_compression(archive, index, method, 9) != 0 ||
            (!keepsTime && zip_file_set_dostime(archive, index, FIXED_DOS_TIME, FIXED_DOS_DATE, 0) != 0)) {
            fail(entry.name);
        }
        if (entry.options.encryption != ZipEncryption::None &&
            zip_file_set_encryption(archive, index, MethodOf(entry.options.encryption),
                                    entry.options.password.c_str()) != 0) {
            fail(entry.name);
        }
    }
    if (zip_close(archive) != 0) {
        std::string text = Format("cannot write an archive: {0}", ErrorText(zip_get_error(archive)));
        zip_discard(archive);
        throw ArchiveError(text);
    }

    Bytes bytes;
    if (zip_source_open(target) != 0) {
        throw ArchiveError(Format("cannot read a written archive: {0}", ErrorText(zip_source_error(target))));
    }
    for (char chunk[65536];;) {
        const zip_int64_t count = zip_source_read(target, chunk, sizeof chunk);
        if (count < 0) {
            zip_source_close(target);
            throw ArchiveError(Format("cannot read a written archive: {0}", ErrorText(zip_source_error(target))));
        }
        if (count == 0) break;
        bytes.append(chunk, count);
    }
    zip_source_close(target);
    return bytes;
}

}  // namespace stage
