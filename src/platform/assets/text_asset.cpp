/*
 * Registers LoadText for ten file kinds during static initialisation, by way of a constant whose
 * initialiser does the work.
 */
#include "platform/assets/text_asset.h"

namespace stage {
namespace {

AssetPtr LoadText(const AssetSource& source) {
    return std::make_shared<TextAsset>(source.bytes);
}

const bool registered = [] {
    for (const char* kind : {"txt", "bytes", "json", "xml", "html", "htm", "csv", "yaml", "yml", "fnt"}) {
        AssetKinds::Register(kind, LoadText);
    }
    return true;
}();

}  // namespace
}  // namespace stage
