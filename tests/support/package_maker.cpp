/*
 * Writes content files into a temporary folder and runs the packer over them, turning content
 * errors into a failed test and an exception.
 */
#include "support/package_maker.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "pack/packer.h"
#include "platform/util/file.h"

namespace stage {

PackageMaker::PackageMaker() {
    Add("project.json", "{}");
}

PackageMaker& PackageMaker::Add(std::string_view path, std::string_view bytes) {
    WriteFile(contentFolder() / path, bytes);
    return *this;
}

std::filesystem::path PackageMaker::Pack() {
    pack::PackedContent packed = pack::PackContent(contentFolder());
    std::vector<std::string> errors = packed.errors;
    // A line is dropped only if nameErrors holds the same text, so other content errors still stop
    // the packing.
    if (_allowBrokenNames)
        std::erase_if(errors, [&](const auto& line) { return std::ranges::count(packed.nameErrors, line); });
    if (errors.empty()) pack::WritePackage(std::move(packed), packagePath());
    if (!errors.empty()) {
        ADD_FAILURE() << "the test's content does not pack:\n" << testing::PrintToString(errors);
        // ADD_FAILURE only records the failure; the throw keeps the test from going on without a
        // package.
        throw Error("the test's content does not pack");
    }
    return packagePath();
}

std::vector<std::string> PackageMaker::Errors() const {
    return pack::PackContent(contentFolder()).errors;
}

}  // namespace stage
