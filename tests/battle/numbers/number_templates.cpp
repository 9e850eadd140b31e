#include "battle/numbers/number_templates.h"

#include "support/package_maker.h"

namespace stage {

namespace {

constexpr const char* DAMAGE = R"({"nodes": [
  {"name": "DamageUI", "rect": {"sizeDelta": [120, 40]},
   "components": {"EntityDamageUI": {"root": "root", "spriteNums": "root/nums", "crit": "root/crit",
                                     "block": "root/block"}}},
  {"name": "root", "parent": 0, "rect": {"sizeDelta": [120, 40]}, "components": {"CanvasGroup": {}}},
  {"name": "nums", "parent": 1, "rect": {"sizeDelta": [120, 40]},
   "components": {"UIText": {"fontSize": 28, "alignment": "MiddleCenter", "color": "#FF5040"}}},
  {"name": "crit", "parent": 1, "active": false, "rect": {"sizeDelta": [30, 30], "anchoredPosition": [-70, 0]},
   "components": {"Image": {"color": "#FFD020"}}},
  {"name": "block", "parent": 1, "active": false, "rect": {"sizeDelta": [30, 30], "anchoredPosition": [70, 0]},
   "components": {"Image": {"color": "#80A0FF"}}}
]})";

constexpr const char* CURE = R"({"nodes": [
  {"name": "CureUI", "rect": {"sizeDelta": [120, 40]},
   "components": {"EntityCureUI": {"root": "root", "spriteNums": "root/nums"}}},
  {"name": "root", "parent": 0, "rect": {"sizeDelta": [120, 40]}},
  {"name": "nums", "parent": 1, "rect": {"sizeDelta": [120, 40]},
   "components": {"UIText": {"fontSize": 28, "alignment": "MiddleCenter", "color": "#40FF60"}}}
]})";

constexpr const char* DODGE = R"({"nodes": [
  {"name": "DodgeUI", "rect": {"sizeDelta": [80, 40]}, "components": {"EntityDodgeUI": {"miss": "miss"}}},
  {"name": "miss", "parent": 0, "rect": {"sizeDelta": [80, 40]},
   "components": {"UIText": {"text": "MISS", "fontSize": 24, "alignment": "MiddleCenter", "color": "#E0E0E0"}}}
]})";

}  // namespace

std::string AddNumberTemplates(PackageMaker& maker) {
    maker.Add("bundles/ui/DamageUI.template.json", DAMAGE)
        .Add("bundles/ui/CureUI.template.json", CURE)
        .Add("bundles/ui/DodgeUI.template.json", DODGE);
    return "DamageUI\tui\tBillboard\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n"
           "CureUI\tui\tBillboard\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n"
           "DodgeUI\tui\tBillboard\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n";
}

}  // namespace stage
