#pragma once

#include <exception>
#include <span>
#include <string_view>

namespace stage {

/// What one fuzz target does with one input. The fuzzer and the replay test call the same entry, so a finding kept in
/// tests/fuzz/corpus/<name>/ fails the normal test run until it is mended. An entry throws nothing: an input that is
/// refused the way the code under test documents is simply a refused input.
using FuzzEntry = void (*)(std::string_view input);

struct FuzzTarget {
    std::string_view name;
    FuzzEntry entry;
};

/// Kept apart from the others, as the client's generated message types share names with the schema's.
void FuzzFrame(std::string_view input);

/// Runs `work` and lets the errors that refuse an input go; anything else (a crash, a sanitizer report) is a finding.
template <class Work>
void Refusable(Work&& work) {
    try {
        work();
    } catch (const std::exception&) {
    }
}

/// Every target, by the name of its folder of corpus files.
std::span<const FuzzTarget> FuzzTargets();
/// The entry of that name; null when there is none.
FuzzEntry FindFuzzEntry(std::string_view name);

}  // namespace stage
