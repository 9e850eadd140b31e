#pragma once

#include <string>
#include <string_view>

namespace stage {

/// Chooses between the downloaded and the packaged copy of a file, once per relative path for the whole run: a path
/// first found packaged stays packaged even if a download arrives later. Main thread only.
class ResDepsLocater {
public:
    /// The bundle's location: "<download folder><path>" when that file exists, else "<streaming folder><path>".
    static const std::string& GetAssetPath(std::string_view relativePath);
    /// The same rule, and the same record, for text and byte files.
    static const std::string& GetTextAssetsPath(std::string_view relativePath) { return GetAssetPath(relativePath); }
    static bool IsDynamicAsset(std::string_view relativePath);
};

}  // namespace stage
