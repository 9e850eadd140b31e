#pragma once

#include <string>
#include <string_view>

#include "platform/util/error.h"

namespace stage {

/// A key that is not a key of the kind asked for, or a signature that cannot be made.
class SignatureError : public Error {
public:
    using Error::Error;
};

/// SHA-256 as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

/// An Ed25519 key pair: the private key in PEM (PKCS #8, as common tools read and write it), the public key as the
/// Base64 of its 32 bytes, the form that a package carries.
struct SigningKey {
    std::string privatePem;
    std::string publicKey;
};

/// A new pair, from the system's random source. Throws SignatureError.
SigningKey MakeSigningKey();
/// The public key of a private key in PEM. Throws SignatureError for a text that is not an Ed25519 private key.
std::string PublicKeyOf(std::string_view privatePem);
/// The Base64 of the signature of `message`. Throws SignatureError as PublicKeyOf does.
std::string Sign(std::string_view privatePem, std::string_view message);
/// Whether the text is the Base64 of an Ed25519 public key.
bool IsPublicKey(std::string_view publicKey);
/// Whether `signature` (Base64) signs `message` under `publicKey` (Base64). False for anything malformed.
bool Verify(std::string_view publicKey, std::string_view message, std::string_view signature);

}  // namespace stage
