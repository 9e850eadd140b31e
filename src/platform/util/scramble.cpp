/*
 * Mixes each whole group of three bytes by XOR and reverses it again; one or two bytes left at the
 * end stay unchanged.
 */
#include "platform/util/scramble.h"

namespace stage {

Bytes Scramble(Bytes bytes) {
    for (size_t at = 0; at + 3 <= bytes.size(); at += 3) {
        const char x = bytes[at], y = bytes[at + 1], z = bytes[at + 2];
        bytes[at] = static_cast<char>(x ^ y);
        bytes[at + 1] = static_cast<char>(x ^ z);
        bytes[at + 2] = static_cast<char>(x ^ y ^ z);
    }
    return bytes;
}

Bytes Unscramble(Bytes bytes) {
    for (size_t at = 0; at + 3 <= bytes.size(); at += 3) {
        const char a = bytes[at], b = bytes[at + 1], c = bytes[at + 2];
        // The bytes 1, 2, 4 were scrambled to 3, 5, 7; here 3^5^7 gives 1, 5^7 gives 2 and 3^7
        // gives 4.
        bytes[at] = static_cast<char>(a ^ b ^ c);
        bytes[at + 1] = static_cast<char>(b ^ c);
        bytes[at + 2] = static_cast<char>(a ^ c);
    }
    return bytes;
}

}  // namespace stage
