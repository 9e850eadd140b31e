/*
 * Hashes the bytes in one OpenSSL call and prints each digest byte as two digits; the zero padding
 * keeps the length at 32.
 */
#include "platform/util/md5.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <array>

#include "platform/util/error.h"

namespace stage {

std::string Md5Hex(std::string_view bytes) {
    std::array<unsigned char, 16> digest{};
    if (!EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_md5(), nullptr)) {
        throw Error("this system's OpenSSL offers no MD5");
    }
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

}  // namespace stage
