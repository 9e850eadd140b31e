#pragma once

#include <filesystem>
#include <optional>

#include "core/update/res_update_state.h"
#include "platform/util/file.h"

namespace stage {

/// A pack that cannot be installed: damaged, wrongly encrypted or not writable. Nothing of it is in place.
class ResPackError : public Error {
public:
    using Error::Error;
};

/// Installs resource packs so that a kill at any instant leaves the next start with all of a pack or none of it: the
/// pack is unpacked into a staging folder, a marker naming its resource code is written, the files are moved into the
/// download folder, the caller records the code, and then the marker goes. A start that finds the marker finishes the
/// move and records the code; one that finds staged files without it throws them away.
class ResPackInstaller {
public:
    /// The staging folder and the marker lie beside the download folder.
    explicit ResPackInstaller(std::filesystem::path dataDir);

    /// Unpacks every entry with the pack's password and checks its CRC. An entry that is absolute or would lead
    /// outside the folder is skipped with a warning; a pack without files stages nothing and still counts as
    /// installed. Throws ResPackError.
    void Stage(Bytes zip, const ResListInfo& info);
    /// Moves the staged files over the download folder. Throws ResPackError when a file cannot be moved.
    void MoveIntoPlace();
    /// Forgets the staged pack once its code is recorded.
    void Finish();
    /// The code of a pack staged whole but not finished: a start was interrupted.
    std::optional<int> PendingCode() const;
    /// Throws away a staged pack that never got its marker.
    void Discard();

private:
    std::filesystem::path _dataDir, _stagingDir, _marker;
};

}  // namespace stage
