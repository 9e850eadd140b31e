/*
 * Builds an atlas in memory for tests that show numbers, with sprites that have names but no
 * texture.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "ui/atlas/tp_atlas.h"

namespace stage {

// The digits "n_-9" to "n_9" and "other".
inline std::shared_ptr<TPAtlas> Digits() {
    auto atlas = std::make_shared<TPAtlas>();
    atlas->SetAtlasName("Digits");
    atlas->SetOrgAtlasName("Digits");
    std::vector<std::string> names{"other"};
    // to_string keeps the minus sign, so -9 gives "n_-9". With "other" in front the atlas holds 20
    // sprites.
    for (int digit = -9; digit <= 9; ++digit) names.push_back("n_" + std::to_string(digit));
    for (const std::string& name : names) {
        auto sprite = std::make_shared<Sprite>(nullptr, Rect{0, 0, 1, 1});
        sprite->SetName(name);
        atlas->spriteList().push_back({name, sprite, 0});
    }
    return atlas;
}

}  // namespace stage
