#pragma once

#include <string_view>
#include <vector>

namespace stage {

/// The bundle dependency table, built from "abd.json" (the downloaded copy first); the resource manager looks bundles
/// up in it before it opens them. Main thread only.
class BundleDepTable {
public:
    /// Every bundle that `bundleName` depends on, in the order to open them; null when the table has no entry or is
    /// not built yet. Equal keys share one interned text, so the views stay valid for the run.
    static const std::vector<std::string_view>* Find(std::string_view bundleName);
    /// Whether the table has been built.
    static bool isBuilt();
    /// Loads "abd.json" (scrambled) through the resource manager and builds the table from it, once for the run; a
    /// later call does nothing. A missing or bad file is logged and gives an empty table.
    static void Load();
    /// Builds the table from the file's text: a JSON object whose members map a bundle key to an array of keys.
    /// Throws JsonError for anything else.
    static void Build(std::string_view text);
};

}  // namespace stage
