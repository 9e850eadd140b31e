/*
 * Reads and writes whole files through POSIX descriptors, turning failures into FileError, except
 * in KeepDamaged, which does not report them. ReplaceFile builds on the others: WriteFile fills
 * and syncs a draft beside the target, rename puts it in place, and SyncFolder then makes the
 * rename last. The order matters, since a rename before the sync could leave the name pointing at
 * unwritten data after a power cut.
 */
#include "platform/util/file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/util/format.h"
#include "platform/util/scope_exit.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

// errno is read at the call, as the default argument, before building the message can change it.
[[noreturn]] void Fail(std::string_view verb, const fs::path& path, int code = errno) {
    throw FileError(Format("cannot {0} {1}: {2}", verb, path.string(), std::generic_category().message(code)));
}

class OpenFile {
public:
    OpenFile(const fs::path& path, int flags, mode_t mode = 0)
        : _descriptor(open(path.c_str(), flags | O_CLOEXEC, mode)) {
        // A throwing constructor skips the destructor, so close does not get a negative
        // descriptor.
        if (_descriptor < 0) Fail("open", path);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { close(_descriptor); }

    operator int() const { return _descriptor; }

private:
    int _descriptor;
};

}  // namespace

Bytes ReadFile(const fs::path& path) {
    const OpenFile file(path, O_RDONLY);
    Bytes bytes;
    std::error_code error;
    // Only a hint for the buffer: reading goes on until read returns 0, so the size may be wrong
    // or unknown.
    if (const auto size = fs::file_size(path, error); !error) bytes.reserve(size);
    for (char chunk[65536];;) {
        const ssize_t count = read(file, chunk, sizeof chunk);
        if (count == 0) return bytes;
        if (count > 0) {
            bytes.append(chunk, count);
        } else if (errno != EINTR) {
            Fail("read", path);
        }
    }
}

void WriteFile(const fs::path& path, std::string_view bytes, FileAccess access) {
    std::error_code error;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
    if (error) Fail("make the folder", path.parent_path(), error.value());

    const OpenFile file(path, O_WRONLY | O_CREAT | O_TRUNC, access == FileAccess::OwnerOnly ? 0600 : 0666);
    // write may take only a part, so the rest goes round again, as does a call interrupted by a
    // signal (EINTR).
    while (!bytes.empty()) {
        const ssize_t count = write(file, bytes.data(), bytes.size());
        if (count >= 0) {
            bytes.remove_prefix(count);
        } else if (errno != EINTR) {
            Fail("write", path);
        }
    }
    if (fsync(file) != 0) Fail("write", path);
}

void ReplaceFile(const fs::path& path, std::string_view bytes, FileAccess access) {
    const fs::path draft = fs::path(path) += ".new";
    unlink(draft.c_str());  // one left by a kill would keep its permissions
    // After a successful rename the draft's name is gone, and this unlink finds nothing.
    const ScopeExit removeDraft([&] { unlink(draft.c_str()); });
    WriteFile(draft, bytes, access);
    if (rename(draft.c_str(), path.c_str()) != 0) Fail("replace", path);
    SyncFolder(path.has_parent_path() ? path.parent_path() : ".");
}

fs::path KeepDamaged(const fs::path& path) {
    const fs::path aside = fs::path(path) += ".damaged";
    std::error_code error;
    // rename cannot replace a folder that has files in it, so the older copy goes first.
    fs::remove_all(aside, error);
    fs::rename(path, aside, error);
    if (error) fs::remove_all(path, error);
    return aside;
}

void SyncFolder(const fs::path& folder) {
    const OpenFile file(folder, O_RDONLY | O_DIRECTORY);
    if (fsync(file) != 0) Fail("sync", folder);
}

}  // namespace stage
