#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/util/error.h"

namespace stage {

/// Raw bytes. They are kept in strings everywhere, as Lua keeps them.
using Bytes = std::string;

/// Names the file and what the system said about it.
class FileError : public Error {
public:
    using Error::Error;
};

enum class FileAccess { Shared, OwnerOnly };

/// The whole file, or a FileError: never a part of it.
Bytes ReadFile(const std::filesystem::path& path);

/// Writes the file, making its folders, and returns once the bytes are on the disk. Throws FileError.
void WriteFile(const std::filesystem::path& path, std::string_view bytes, FileAccess access = FileAccess::Shared);

/// As WriteFile, but a failure, or a kill at any instant, leaves either the old content or the new.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes, FileAccess access = FileAccess::Shared);

/// Moves a damaged file or folder out of the way, to "<path>.damaged" (replacing an older one), for diagnosis, and
/// returns that name; removes it when it cannot be moved. Never throws.
std::filesystem::path KeepDamaged(const std::filesystem::path& path);

/// Makes the files that were created, renamed or removed in the folder survive a power cut. Throws FileError.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace stage
