/*
 * Makes, reads and uses Ed25519 keys through OpenSSL, with keys and signatures passed as text.
 * PublicKeyOf and Sign read the private key through ReadPrivateKey, which throws on a bad one.
 * IsPublicKey and Verify go through PublicKey, which gives a null key instead, so malformed input
 * ends in false. OpenSSL objects sit in unique_ptrs with their own free functions, so a throw
 * midway still releases them.
 */
#include "platform/crypto/signature.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

#include "platform/util/base64.h"

namespace stage {
namespace {

// Fixed by Ed25519. Decoded text of any other length is turned away before OpenSSL gets it.
constexpr size_t PUBLIC_KEY_SIZE = 32, SIGNATURE_SIZE = 64;

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using Memory = std::unique_ptr<BIO, decltype(&BIO_free)>;

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

Key ReadPrivateKey(std::string_view pem) {
    // The BIO reads the caller's bytes in place, so `pem` must outlive it. The length is passed
    // because a string_view need not end in a zero.
    Memory in(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    Key key(in ? PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    // PEM can also hold other kinds of key, such as RSA, so parsing alone is not enough.
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) {
        throw SignatureError("not an Ed25519 private key in PEM");
    }
    return key;
}

std::string RawPublicKey(const EVP_PKEY* key) {
    std::string raw(PUBLIC_KEY_SIZE, '\0');
    // Goes in as the room available and comes back as the bytes written, hence the second check.
    size_t size = raw.size();
    if (EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(raw.data()), &size) != 1 ||
        size != PUBLIC_KEY_SIZE) {
        throw SignatureError("the public key cannot be read");
    }
    return raw;
}

Key PublicKey(std::string_view publicKey) {
    const auto raw = FromBase64(publicKey);
    if (!raw || raw->size() != PUBLIC_KEY_SIZE) return Key(nullptr, EVP_PKEY_free);
    return Key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, Bytes(*raw), raw->size()), EVP_PKEY_free);
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
        throw Error("SHA-256 is not available");
    }
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int at = 0; at < size; ++at) {
        // High four bits first: the byte 0xA7 becomes "a7".
        hex += DIGITS[digest[at] >> 4];
        hex += DIGITS[digest[at] & 15];
    }
    return hex;
}

SigningKey MakeSigningKey() {
    EVP_PKEY* made = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                        EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &made) != 1) {
        throw SignatureError("an Ed25519 key cannot be made");
    }
    // Takes ownership at once, so the throws below do not leak the key.
    const Key key(made, EVP_PKEY_free);
    Memory out(BIO_new(BIO_s_mem()), BIO_free);
    // No cipher or passphrase is given, so the PEM comes out unencrypted.
    if (!out || PEM_write_bio_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        throw SignatureError("the private key cannot be written");
    }
    char* data = nullptr;
    // `data` points into memory that `out` owns; the string copies it before `out` is freed on
    // return.
    const long size = BIO_get_mem_data(out.get(), &data);
    return {std::string(data, size), ToBase64(RawPublicKey(key.get()))};
}

std::string PublicKeyOf(std::string_view privatePem) {
    return ToBase64(RawPublicKey(ReadPrivateKey(privatePem).get()));
}

std::string Sign(std::string_view privatePem, std::string_view message) {
    const Key key = ReadPrivateKey(privatePem);
    DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::string signature(SIGNATURE_SIZE, '\0');
    size_t size = signature.size();
    // The digest stays null because Ed25519 does its own hashing. It also needs the whole message
    // in one call, so there is no update step.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size, Bytes(message),
                       message.size()) != 1) {
        throw SignatureError("the message cannot be signed");
    }
    signature.resize(size);
    return ToBase64(signature);
}

bool IsPublicKey(std::string_view publicKey) {
    return PublicKey(publicKey) != nullptr;
}

bool Verify(std::string_view publicKey, std::string_view message, std::string_view signature) {
    const Key key = PublicKey(publicKey);
    const auto raw = FromBase64(signature);
    if (!key || !raw || raw->size() != SIGNATURE_SIZE) return false;
    DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // The call gives 1 for a match, 0 for a mismatch and possibly a negative number for an error,
    // so the result is compared with 1 and not used as a truth value.
    return context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), Bytes(*raw), raw->size(), Bytes(message), message.size()) == 1;
}

}  // namespace stage
