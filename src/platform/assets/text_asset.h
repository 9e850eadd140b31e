#pragma once

#include <string_view>

#include "platform/assets/asset.h"

namespace stage {

/// A file kept as it is: the kinds txt, bytes, json (without a second extension), xml, html, htm, csv, yaml, yml and
/// fnt. Its bytes are the file's, scrambled or not; nothing is decoded.
class TextAsset : public Asset {
public:
    explicit TextAsset(Bytes bytes) : _bytes(std::move(bytes)) {}

    const Bytes& bytes() const { return _bytes; }
    std::string_view text() const { return _bytes; }

private:
    Bytes _bytes;
};

}  // namespace stage
