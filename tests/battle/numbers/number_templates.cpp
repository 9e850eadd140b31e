/*
 * Builds the content that floating numbers need in a test: ten digit sprites, three UI templates
 * in JSON and the table rows that list them. AddNumberTemplates puts the sprites and templates
 * into the package through the maker and hands the rows back, so the caller has to place them
 * under a header in its own UI table. The parts are tied by name: a sprite is called d_ plus its
 * digit, which is the prefix the templates give to UISpriteNumbers.
 */
#include "battle/numbers/number_templates.h"

#include <string>

#include "pack/atlas_packer.h"
#include "support/package_maker.h"

namespace stage {

namespace {

// A parent is an index into the node list, counted from 0, so moving a node breaks the tree: digit
// has parent 2, which is nums, and crit and block have parent 1, which is root. The paths leave
// out the top node. Both markers start inactive.
constexpr const char* DAMAGE = R"({"nodes": [
  {"name": "DamageUI", "rect": {"sizeDelta": [120, 40]},
   "components": {"EntityDamageUI": {"root": "root", "spriteNums": "root/nums", "crit": "root/crit",
                                     "block": "root/block"}}},
  {"name": "root", "parent": 0, "rect": {"sizeDelta": [120, 40]}, "components": {"CanvasGroup": {}}},
  {"name": "nums", "parent": 1, "rect": {"sizeDelta": [120, 40]},
   "components": {"UIHorizontalLayoutGroup": {"childAligment": "MiddleCenter", "isReverse": true},
                  "UISpriteNumbers": {"tmpImg": "root/nums/digit", "prefix": "d_"}}},
  {"name": "digit", "parent": 2, "rect": {"sizeDelta": [20, 30]},
   "components": {"UIImage": {"atlasName": "Digits", "spriteName": "d_0"}}},
  {"name": "crit", "parent": 1, "active": false, "rect": {"sizeDelta": [30, 30], "anchoredPosition": [-70, 0]},
   "components": {"Image": {"color": "#FFD020"}}},
  {"name": "block", "parent": 1, "active": false, "rect": {"sizeDelta": [30, 30], "anchoredPosition": [70, 0]},
   "components": {"Image": {"color": "#80A0FF"}}}
]})";

// The same tree as for damage, without the two markers and without a CanvasGroup on root.
constexpr const char* CURE = R"({"nodes": [
  {"name": "CureUI", "rect": {"sizeDelta": [120, 40]},
   "components": {"EntityCureUI": {"root": "root", "spriteNums": "root/nums"}}},
  {"name": "root", "parent": 0, "rect": {"sizeDelta": [120, 40]}},
  {"name": "nums", "parent": 1, "rect": {"sizeDelta": [120, 40]},
   "components": {"UIHorizontalLayoutGroup": {"childAligment": "MiddleCenter", "isReverse": true},
                  "UISpriteNumbers": {"tmpImg": "root/nums/digit", "prefix": "d_"}}},
  {"name": "digit", "parent": 2, "rect": {"sizeDelta": [20, 30]},
   "components": {"UIImage": {"atlasName": "Digits", "spriteName": "d_0"}}}
]})";

constexpr const char* DODGE = R"({"nodes": [
  {"name": "DodgeUI", "rect": {"sizeDelta": [80, 40]}, "components": {"EntityDodgeUI": {"miss": "miss"}}},
  {"name": "miss", "parent": 0, "rect": {"sizeDelta": [80, 40]},
   "components": {"UIText": {"text": "MISS", "fontSize": 24, "alignment": "MiddleCenter", "color": "#E0E0E0"}}}
]})";

}  // namespace

std::string AddNumberTemplates(PackageMaker& maker) {
    for (int digit = 0; digit < 10; ++digit) {
        // Green rises by 20 a digit, from 0 to 180 for the 9, so each sprite has its own colour
        // and the value fits a uint8_t.
        const auto shade = static_cast<uint8_t>(digit * 20);
        maker.Add("bundles/UI/UIAtlas/Digits.atlas/d_" + std::to_string(digit) + ".png",
                  pack::EncodePng(Pixels({4, 6}, {255, shade, 0, 255})));
    }
    maker.Add("bundles/ui/DamageUI.template.json", DAMAGE)
        .Add("bundles/ui/CureUI.template.json", CURE)
        .Add("bundles/ui/DodgeUI.template.json", DODGE);
    // Each row ends in a newline, so further rows can be appended directly.
    return "DamageUI\tui\tBillboard\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n"
           "CureUI\tui\tBillboard\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n"
           "DodgeUI\tui\tBillboard\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n";
}

}  // namespace stage
