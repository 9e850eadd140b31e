#include "core/update/res_pack_installer.h"

#include <system_error>

#include "core/log/logcat.h"
#include "core/res/res_monitor.h"
#include "platform/archive/zip_archive.h"
#include "platform/util/format.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

// The entry's path below the folder, or nothing when it could lead elsewhere.
std::optional<fs::path> SafeRelative(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    fs::path relative;
    for (const fs::path& part : fs::path(name)) {
        if (part == "..") return std::nullopt;
        if (part.empty() || part == ".") continue;
        relative /= part;
    }
    return relative;
}

void RemoveAll(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

}  // namespace

// Beside the download folder, so that moving a file is a rename on one file system.
ResPackInstaller::ResPackInstaller(fs::path dataDir) : _dataDir(std::move(dataDir)) {
    fs::path folder = _dataDir.lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    _stagingDir = folder.parent_path() / (folder.filename().string() + ".staging");
    _marker = folder.parent_path() / (folder.filename().string() + ".staging.code");
}

void ResPackInstaller::Stage(Bytes zip, const ResListInfo& info) {
    Discard();
    try {
        const ZipArchive archive = ZipArchive::OpenBytes(std::move(zip), info.resName);
        const std::string password = GetPackPassword(info);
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
            if (entry.isFolder) {
                fs::create_directories(target);
                continue;
            }
            if (relative->has_parent_path()) fs::create_directories(target.parent_path());
            // The password opens an encrypted entry; a plain one is read as it is.
            const Bytes bytes = archive.Read(index, password);
            Logcat::Dbg("Write file：dir:{0}, name:{1} size = {2}, lenght = {3}", _dataDir.string(), entry.name,
                        entry.size, bytes.size());
            WriteFile(target, bytes);
        }
        ReplaceFile(_marker, std::to_string(info.resCode));
    } catch (const ResPackError&) {
        Discard();
        throw;
    } catch (const std::exception& failure) {
        Discard();
        throw ResPackError(Format("the pack {0} cannot be unpacked: {1}", info.resName, failure.what()));
    }
}

void ResPackInstaller::MoveIntoPlace() {
    try {
        if (!fs::exists(_stagingDir)) return;
        for (const auto& item : fs::recursive_directory_iterator(_stagingDir)) {
            const fs::path target = _dataDir / fs::relative(item.path(), _stagingDir);
            if (item.is_directory()) {
                fs::create_directories(target);
            } else if (item.is_regular_file()) {
                fs::create_directories(target.parent_path());
                if (fs::is_directory(target)) fs::remove_all(target);
                fs::rename(item.path(), target);
            }
        }
    } catch (const std::exception& failure) {
        throw ResPackError(Format("a pack cannot be moved into {0}: {1}", _dataDir.string(), failure.what()));
    }
}

void ResPackInstaller::Finish() {
    std::error_code ignored;
    fs::remove(_marker, ignored);
    RemoveAll(_stagingDir);
}

std::optional<int> ResPackInstaller::PendingCode() const {
    std::error_code error;
    if (!fs::is_regular_file(_marker, error)) return std::nullopt;
    try {
        return std::stoi(ReadFile(_marker));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void ResPackInstaller::Discard() {
    std::error_code ignored;
    fs::remove(_marker, ignored);
    RemoveAll(_stagingDir);
}

}  // namespace stage
