/*
 * Hands each libFuzzer input to the "rich_text" entry, which is looked up once and then kept.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const stage::FuzzEntry entry = stage::FindFuzzEntry("rich_text");
    entry(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
