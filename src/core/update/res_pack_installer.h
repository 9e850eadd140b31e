#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/update/res_update_state.h"
#include "platform/util/file.h"

namespace stage {

/// A pack that cannot be installed: damaged, wrongly encrypted or not writable.
class ResPackError : public Error {
public:
    using Error::Error;
};

/// What a verified install put in place: the resource code it brings, the SHA-256 of the signed list that named it,
/// and each file below the download folder with its SHA-256. A staged pack's marker also names its folder entries.
struct ResInstallRecord {
    int resCode = 0;
    std::string list;
    std::map<std::string, std::string, std::less<>> files;
    std::vector<std::string> folders;

    /// Takes in the files and folders of a pack moved over what this records: each replaces what stood on its path.
    void Add(const ResInstallRecord& pack);

    std::string ToJson() const;
    /// Throws JsonError for text that ToJson did not make.
    static ResInstallRecord Parse(std::string_view text);
};

/// Installs resource packs so that a kill at any instant leaves the next start with all of a pack or none of it: the
/// pack is unpacked into a staging folder, a marker naming its code, its list and its files is written, the files are
/// moved into the download folder, the record of what the folder holds is rewritten, the caller records the code,
/// and then the marker goes. A start that finds the marker finishes the move; one that finds staged files without it
/// throws them away. The files of the download folder are trusted only while they match that record.
class ResPackInstaller {
public:
    /// The staging folder, the marker and the record lie beside the download folder.
    explicit ResPackInstaller(std::filesystem::path dataDir);

    /// Unpacks every entry with the pack's password and checks its CRC. An entry that is absolute or would lead
    /// outside the folder is skipped with a warning; a pack without files stages nothing and still counts as
    /// installed. `listDigest` is the SHA-256 of the signed list that names the pack. Throws ResPackError, and then
    /// nothing is staged.
    void Stage(Bytes zip, const ResListInfo& info, std::string_view listDigest);
    /// Moves the staged files over the download folder: a file or folder of the pack replaces whatever an earlier
    /// pack left at its path or along it. Throws ResPackError when that fails, which leaves the folder part changed.
    void MoveIntoPlace();
    /// Rewrites the record of the download folder with the staged files, under `resCode`. Throws ResPackError.
    void Record(int resCode);
    /// Forgets the staged pack once its code is recorded.
    void Finish();
    /// The marker of a pack staged whole but not finished: a start was interrupted.
    std::optional<ResInstallRecord> Pending() const;
    /// Throws away a staged pack that never got its marker.
    void Discard();
    /// Nothing when the download folder holds exactly the files of its record, under `resCode` (an empty folder with
    /// no record is whole under `packagedCode`); otherwise what differs, naming the file.
    std::optional<std::string> CheckWhole(int resCode, int packagedCode) const;
    /// Empties the download folder and forgets every install and staged pack.
    void Reset();

private:
    std::optional<ResInstallRecord> _ReadRecord() const;

    std::filesystem::path _dataDir, _stagingDir, _marker, _record;
};

}  // namespace stage
