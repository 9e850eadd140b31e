#include "platform/crypto/signature.h"

#include <gmock/gmock.h>

namespace stage {
namespace {

TEST(Signature, Sha256GivesTheStandardDigest) {
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(Signature, OnlyTheKeysSignatureOfTheSameBytesVerifies) {
    const SigningKey key = MakeSigningKey(), other = MakeSigningKey();
    EXPECT_EQ(PublicKeyOf(key.privatePem), key.publicKey);
    EXPECT_TRUE(IsPublicKey(key.publicKey));
    const std::string signature = Sign(key.privatePem, "the list");
    EXPECT_TRUE(Verify(key.publicKey, "the list", signature));
    EXPECT_FALSE(Verify(key.publicKey, "the list!", signature));
    EXPECT_FALSE(Verify(other.publicKey, "the list", signature));
    EXPECT_FALSE(Verify(key.publicKey, "the list", Sign(other.privatePem, "the list")));
    EXPECT_FALSE(Verify(key.publicKey, "the list", signature.substr(0, 40)));
    EXPECT_FALSE(Verify(key.publicKey, "the list", "not base64!"));
    EXPECT_FALSE(Verify("c2hvcnQ=", "the list", signature));
    EXPECT_FALSE(IsPublicKey(""));
    EXPECT_THROW(PublicKeyOf("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"), SignatureError);
}

}  // namespace
}  // namespace stage
