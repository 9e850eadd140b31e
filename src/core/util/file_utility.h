#pragma once

#include <string>
#include <string_view>

#include "platform/util/file.h"

namespace stage {

/// Forward-slash paths and the keyless transform of the client's scrambled files.
class FileUtility {
public:
    /// Both parts with "\" turned into "/", joined by exactly one "/": a trailing slash of the first and one leading
    /// slash of the second collapse, and one is put in when neither has it. So ("a/", "//b") gives "a//b" and ("",
    /// "a") gives "/a".
    static std::string Join(std::string_view path0, std::string_view varOtherPath);

    /// Undoes the packer's scramble in place, on each whole group of three bytes (a, b, c), which become (a ^ b ^ c,
    /// b ^ c, a ^ c); one or two trailing bytes stay as they are. Returns `buff`.
    static Bytes& SampleDecrypt(Bytes& buff);

    /// The platform join of run-time paths: an empty first part gives the second, a second that starts with "/"
    /// replaces the first, else one "/" between them unless the first ends with one.
    static std::string CombinePath(std::string_view path0, std::string_view path1);
};

}  // namespace stage
