/*
 * Puts a small launch panel and its texts into a test package at the resource paths under
 * Internal/Launch. The panel finds its parts by the paths given in its component, so these must
 * agree with the names and parents of the nodes.
 */
#include "services/support/launch_screen.h"

namespace stage {

namespace {

// A parent is an index into this list, counted from 0: 2 is msgBox and 4 is okBtn. A node inserted
// earlier shifts the indices after it. The dialog msgBox starts inactive, and its children are
// hidden with it.
constexpr const char* PANEL = R"({"nodes": [
  {"name": "LaunchPanel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"LaunchPanel": {"msgBox": "msgBox", "closeBtn": "msgBox/closeBtn", "okBtn": "msgBox/okBtn",
                                  "contentText": "msgBox/contentText", "okBtnText": "msgBox/okBtn/label",
                                  "tipsText": "tips"}}},
  {"name": "tips", "parent": 0, "rect": {"sizeDelta": [600, 60]}, "components": {"UIText": {}}},
  {"name": "msgBox", "parent": 0, "active": false, "rect": {"sizeDelta": [600, 400]}},
  {"name": "contentText", "parent": 2, "rect": {"sizeDelta": [500, 200]}, "components": {"UIText": {}}},
  {"name": "okBtn", "parent": 2, "rect": {"sizeDelta": [200, 100], "anchoredPosition": [150, -100]},
   "components": {"Image": {}, "UIButton": {"targetGraphic": "msgBox/okBtn"}}},
  {"name": "label", "parent": 4, "rect": {"sizeDelta": [200, 100]}, "components": {"UIText": {}}},
  {"name": "closeBtn", "parent": 2, "rect": {"sizeDelta": [200, 100], "anchoredPosition": [-150, -100]},
   "components": {"Image": {}, "UIButton": {"targetGraphic": "msgBox/closeBtn"}}}
]})";

// The values differ from the keys, so a test can tell a text that was read from a bare key. The
// {0} and {1} are places for arguments.
constexpr const char* TEXTS = R"([English]
StartUp=Starting
OKText=Fine
DownLoadResDesc=Get {0} {1}?
DownLoadAgainDesc=Install the new version
InitRes=Resources
InitLang=Texts
InitLua=Scripts
InitUI=Screens
Res_CheckVersion=Version
Res_ForceUpdate=New package
Res_DownLoad=Downloading
)";

}  // namespace

void AddLaunchScreen(PackageMaker& maker, bool texts) {
    maker.Add("resources/Internal/Launch/LaunchPanel.template.json", PANEL);
    if (texts) maker.Add("resources/Internal/Launch/TextCfg.txt", TEXTS);
}

}  // namespace stage
