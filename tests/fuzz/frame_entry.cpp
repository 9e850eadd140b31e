#include "fuzz/fuzz_entries.h"
#include "net/sproto_message.h"
#include "platform/sproto/sproto_wire.h"

namespace stage {

// A packed frame as the connection receives it: the header, then the body through the decoder of the header's tag.
void FuzzFrame(std::string_view input) {
    Refusable([&] {
        const Bytes unpacked = SprotoUnpack(input);
        SprotoType::package header;
        const size_t bodyAt = header.init(unpacked, 0);
        const auto tag = static_cast<int>(header.type());
        if (const auto decoder = Protocol::Instance().GetRequestDecoder(tag)) decoder(unpacked, bodyAt);
        if (const auto decoder = Protocol::Instance().GetResponseDecoder(tag)) decoder(unpacked, bodyAt);
    });
}

}  // namespace stage
