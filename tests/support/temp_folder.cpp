/*
 * Makes a uniquely named folder under the system's temporary directory and removes it with the
 * object.
 */
#include "support/temp_folder.h"

#include <cstdlib>

#include "platform/util/error.h"

namespace stage {

TempFolder::TempFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "stage-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (!mkdtemp(pattern.data())) throw Error("cannot make a folder like " + pattern);
    _path = pattern;
}

TempFolder::~TempFolder() {
    // Taking an error code keeps remove_all from throwing a filesystem error out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace stage
