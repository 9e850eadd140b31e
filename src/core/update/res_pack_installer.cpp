/*
 * Unpacks a pack beside the download folder, moves its files over that folder and keeps a JSON
 * record of the digest of each file there. Stage writes the marker last, so a marker means that
 * the staged files are whole; Record takes the new digests from it and so has to run after
 * MoveIntoPlace and before Finish. An installer keeps nothing in memory but four paths: what one
 * start passes to the next lies in the marker, the staging folder and the record. CheckWhole later
 * compares the folder with the record.
 */
#include "core/update/res_pack_installer.h"

#include <system_error>

#include "core/log/logcat.h"
#include "core/update/res_monitor.h"
#include "platform/archive/zip_archive.h"
#include "platform/crypto/signature.h"
#include "platform/util/format.h"
#include "platform/util/json.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

// The entry's path below the folder, or nothing when it could lead elsewhere.
std::optional<fs::path> SafeRelative(std::string_view name) {
    // The colon covers drive names such as "C:", and a zero byte would cut the name short in
    // system calls.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    fs::path relative;
    for (const fs::path& part : fs::path(name)) {
        // Any ".." refuses the whole name, even in "a/../b", which would stay inside.
        if (part == "..") return std::nullopt;
        // A trailing slash gives an empty last part: "a/./b/" becomes "a/b".
        if (part.empty() || part == ".") continue;
        relative /= part;
    }
    return relative;
}

void RemoveAll(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

// Makes `folder` and the folders above it up to `root`, removing a file that stands where one of them must be.
void MakeFolders(const fs::path& root, const fs::path& folder) {
    // `root` must exist, since create_directory makes one level at a time. With a file at "a",
    // asking for "a/b" removes the file and then makes both folders.
    fs::path at = root;
    for (const fs::path& part : fs::relative(folder, root)) {
        // fs::relative gives "." when `folder` is `root` itself.
        if (part == ".") continue;
        at /= part;
        const fs::file_status status = fs::symlink_status(at);
        if (fs::is_directory(status)) continue;
        if (fs::exists(status)) fs::remove(at);
        fs::create_directory(at);
    }
}

// Whether `inner` lies inside the folder `outer` (both relative, with forward slashes).
bool IsBelow(std::string_view inner, std::string_view outer) {
    // The slash test keeps "ab/c" from counting as below "a"; a path is not below itself.
    return inner.size() > outer.size() && inner.starts_with(outer) && inner[outer.size()] == '/';
}

}  // namespace

void ResInstallRecord::Add(const ResInstallRecord& pack) {
    // A folder replaces a file of its name or above it; a file replaces a file or a folder of its name and a file
    // above it.
    for (const std::string& folder : pack.folders) {
        std::erase_if(files, [&](const auto& file) { return file.first == folder || IsBelow(folder, file.first); });
    }
    for (const auto& [name, digest] : pack.files) {
        // A file "a/b" drops a recorded "a", and a file "a" drops a recorded "a/b", as a path
        // cannot be both. A stale name left here would later be reported as missing.
        std::erase_if(files, [&](const auto& file) { return IsBelow(file.first, name) || IsBelow(name, file.first); });
        files.insert_or_assign(name, digest);
    }
}

std::string ResInstallRecord::ToJson() const {
    Json::Members digests;
    for (const auto& [name, digest] : files) digests.emplace_back(name, digest);
    Json::Array names(folders.begin(), folders.end());
    Json json;
    json.Set("resCode", resCode);
    json.Set("list", list);
    json.Set("files", Json(std::move(digests)));
    if (!folders.empty()) json.Set("folders", Json(std::move(names)));
    return json.Dump();
}

ResInstallRecord ResInstallRecord::Parse(std::string_view text) {
    const Json json = Json::Parse(text);
    const Json* code = json.IsObject() ? json.Find("resCode") : nullptr;
    const Json* list = json.IsObject() ? json.Find("list") : nullptr;
    const Json* files = json.IsObject() ? json.Find("files") : nullptr;
    // The folder list is not asked for, because ToJson leaves it out when it is empty.
    if (!code || !list || !files || !files->IsObject()) json.ThrowExpected("an install record");
    ResInstallRecord record{code->AsInt(), list->AsString(), {}, {}};
    for (const auto& [name, digest] : files->AsObject()) record.files.emplace(name, digest.AsString());
    if (const Json* folders = json.Find("folders")) {
        for (const Json& name : folders->AsArray()) record.folders.push_back(name.AsString());
    }
    return record;
}

// Beside the download folder, so that moving a file is a rename on one file system.
ResPackInstaller::ResPackInstaller(fs::path dataDir) {
    fs::path folder = dataDir.lexically_normal();
    // A trailing slash leaves no file name. Without this step the names below would start with a
    // bare dot and lie inside the download folder; with it, "x/data/" gives "x/data.staging",
    // "x/data.staging.json" and "x/data.installed.json".
    if (!folder.has_filename()) folder = folder.parent_path();
    _dataDir = folder;
    const std::string name = folder.filename().string();
    _stagingDir = folder.parent_path() / (name + ".staging");
    _marker = folder.parent_path() / (name + ".staging.json");
    _record = folder.parent_path() / (name + ".installed.json");
}

void ResPackInstaller::Stage(Bytes zip, const ResListInfo& info, std::string_view listDigest) {
    // Leftovers of an earlier pack must not mix with this one.
    Discard();
    try {
        const ZipArchive archive = ZipArchive::OpenBytes(std::move(zip), info.resName);
        const std::string password = GetPackPassword(info);
        ResInstallRecord staged{info.resCode, std::string(listDigest), {}, {}};
        fs::create_directories(_stagingDir);
        for (size_t index = 0; index < archive.entries().size(); ++index) {
            const ZipEntry& entry = archive.entries()[index];
            const auto relative = SafeRelative(entry.name);
            if (!relative) {
                // Nothing is written outside the download folder; the rest of the pack is still installed.
                Logcat::Warn<ResMonitor>("Skip entry outside the download folder：{0} in {1}", entry.name,
                                         info.resName);
                continue;
            }
            const fs::path target = _stagingDir / *relative;
            // Forward slashes on every platform, the form in which CheckWhole looks names up.
            const std::string name = relative->generic_string();
            if (entry.isFolder) {
                MakeFolders(_stagingDir, target);
                // Add drops the files this folder replaced. The name is then kept too, so that
                // Record can drop the same files from the download folder's record, even for a
                // folder with nothing in it.
                ResInstallRecord folder;
                folder.folders.push_back(name);
                staged.Add(folder);
                staged.folders.push_back(name);
                continue;
            }
            // An archive need not have entries for the folders above a file.
            MakeFolders(_stagingDir, target.parent_path());
            if (fs::is_directory(fs::symlink_status(target))) fs::remove_all(target);
            // The password opens an encrypted entry; a plain one is read as it is.
            const Bytes bytes = archive.Read(index, password);
            Logcat::Dbg("Write file：dir:{0}, name:{1} size = {2}, lenght = {3}", _dataDir.string(), entry.name,
                        entry.size, bytes.size());
            WriteFile(target, bytes);
            // A later entry's file or folder takes the place of what an earlier one left on its path.
            ResInstallRecord file;
            file.files.emplace(name, Sha256Hex(bytes));
            staged.Add(file);
        }
        // Written after the last file, because its presence tells the next start that the staged
        // pack can be moved.
        ReplaceFile(_marker, staged.ToJson());
    } catch (const ResPackError&) {
        // The caller sees one exception type, and neither marker nor staged files are left for a
        // later start to pick up.
        Discard();
        throw;
    } catch (const std::exception& failure) {
        Discard();
        throw ResPackError(Format("the pack {0} cannot be unpacked: {1}", info.resName, failure.what()));
    }
}

void ResPackInstaller::MoveIntoPlace() {
    try {
        // Nothing staged is not a failure.
        if (!fs::is_directory(_stagingDir)) return;
        MakeFolders(_dataDir.parent_path(), _dataDir);
        for (const auto& item : fs::recursive_directory_iterator(_stagingDir)) {
            const fs::path target = _dataDir / fs::relative(item.path(), _stagingDir);
            if (item.is_directory()) {
                MakeFolders(_dataDir, target);
            } else if (item.is_regular_file()) {
                MakeFolders(_dataDir, target.parent_path());
                // A rename cannot put a file over a folder.
                if (fs::is_directory(fs::symlink_status(target))) fs::remove_all(target);
                // Each file leaves the staging folder as it arrives, so running this again after
                // an interruption carries on with the rest.
                fs::rename(item.path(), target);
            }
        }
        SyncFolder(_dataDir);
    } catch (const std::exception& failure) {
        // The marker is left in place, so the move can be tried again.
        throw ResPackError(Format("a pack cannot be moved into {0}: {1}", _dataDir.string(), failure.what()));
    }
}

// Merges the marker into the old record: {a, b} with a staged {b, c} gives {a, b, c}, with the new
// digest for b. Without a marker only the code changes, and an unreadable record throws instead of
// being overwritten.
void ResPackInstaller::Record(int resCode) {
    try {
        ResInstallRecord record = _ReadRecord().value_or(ResInstallRecord{});
        record.resCode = resCode;
        if (const auto staged = Pending()) {
            record.list = staged->list;
            record.Add(*staged);
        }
        ReplaceFile(_record, record.ToJson());
    } catch (const Error& failure) {
        throw ResPackError(Format("{0}: {1}", _record.filename().string(), failure.what()));
    }
}

void ResPackInstaller::Finish() {
    Discard();
}

// An unreadable marker counts as none.
std::optional<ResInstallRecord> ResPackInstaller::Pending() const {
    std::error_code error;
    if (!fs::is_regular_file(_marker, error)) return std::nullopt;
    try {
        return ResInstallRecord::Parse(ReadFile(_marker));
    } catch (const Error&) {
        return std::nullopt;
    }
}

void ResPackInstaller::Discard() {
    // The marker goes first: a kill between the two lines leaves files without a marker, which are
    // thrown away, and not a marker for files that are half gone.
    RemoveAll(_marker);
    RemoveAll(_stagingDir);
}

std::optional<ResInstallRecord> ResPackInstaller::_ReadRecord() const {
    // Only a record that does not exist gives nothing; a damaged one throws, so it is not mistaken
    // for a fresh install.
    if (!fs::exists(fs::symlink_status(_record))) return std::nullopt;
    return ResInstallRecord::Parse(ReadFile(_record));
}

std::optional<std::string> ResPackInstaller::CheckWhole(int resCode, int packagedCode) const {
    const std::string recordName = _record.filename().string();
    std::optional<ResInstallRecord> record;
    try {
        record = _ReadRecord();
    } catch (const Error& failure) {
        return Format("{0}: {1}", recordName, failure.what());
    }
    // No record is normal only while the packaged resources are in use: with packaged code 7, code
    // 9 must have come from a pack.
    if (!record && resCode != packagedCode) {
        return Format("{0} is missing, but the code in use is {1}", recordName, resCode);
    }
    if (record && record->resCode != resCode) {
        return Format("{0} holds the resources of code {1}, but the code in use is {2}", recordName, record->resCode,
                      resCode);
    }
    std::map<std::string, std::string, std::less<>> found;
    std::error_code error;
    const fs::file_status folder = fs::symlink_status(_dataDir, error);
    if (fs::exists(folder) && !fs::is_directory(folder)) return Format("{0} is not a folder", _dataDir.string());
    if (fs::is_directory(folder)) {
        // An error ends the walk without throwing and is reported after the loop, so a folder read
        // only in part does not pass as whole.
        for (auto walk = fs::recursive_directory_iterator(_dataDir, error); !error && walk != fs::end(walk);
             walk.increment(error)) {
            const std::string name = fs::relative(walk->path(), _dataDir).generic_string();
            const fs::file_status status = walk->symlink_status();
            // The record names files only, so extra or empty folders make no difference.
            if (fs::is_directory(status)) continue;
            if (!fs::is_regular_file(status)) return Format("{0} is neither a file nor a folder", name);
            // found.end() merely gives both branches one type; the test below looks at `record`
            // first.
            const auto digest = record ? record->files.find(name) : found.end();
            if (!record || digest == record->files.end()) {
                return Format("{0} is not a file of a verified install", name);
            }
            try {
                if (Sha256Hex(ReadFile(walk->path())) != digest->second) {
                    return Format("{0} has changed since it was installed", name);
                }
            } catch (const FileError& failure) {
                return failure.what();
            }
            found.emplace(name, digest->second);
        }
        if (error) return Format("{0} cannot be read: {1}", _dataDir.string(), error.message());
    }
    // The walk catches extra and changed files; this catches recorded ones it never met, also when
    // the folder itself is gone.
    if (record) {
        for (const auto& [name, digest] : record->files) {
            if (!found.contains(name)) return Format("{0} is missing", name);
        }
    }
    return std::nullopt;
}

// Leaves an empty folder without a record, which CheckWhole accepts under the packaged code only.
void ResPackInstaller::Reset() {
    Discard();
    RemoveAll(_record);
    RemoveAll(_dataDir);
    std::error_code ignored;
    fs::create_directories(_dataDir, ignored);
}

}  // namespace stage
