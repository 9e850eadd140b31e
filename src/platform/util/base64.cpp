/*
 * Converts between raw bytes and padded Base64 text through OpenSSL's block functions, sizing each
 * buffer up front and trimming it afterwards.
 */
#include "platform/util/base64.h"

#include <openssl/evp.h>

namespace stage {

std::string ToBase64(std::string_view bytes) {
    // Each started group of three bytes takes four characters: 5 bytes give 4 * (7 / 3) = 8.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    text.resize(length);
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string bytes(text.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()), text.size());
    if (length < 0) return std::nullopt;
    size_t padding = 0;
    // OpenSSL counts padding as decoded zero bytes, so "TQ==" reports a length of 3 and keeps 1.
    for (size_t at = text.size(); at > 0 && text[at - 1] == '=' && padding < 2; --at) ++padding;
    bytes.resize(length - padding);
    return bytes;
}

}  // namespace stage
