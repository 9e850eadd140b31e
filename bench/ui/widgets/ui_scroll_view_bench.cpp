/*
 * Measures one frame of scrolling a two-column list by a line, at 100 and at 100,000 items.
 * ListWindow builds a small project on disk, packs and mounts it, starts the managers on top and
 * opens the window through Lua. The benchmark then sets the item count from Lua, moves the content
 * directly and calls the scroll rectangle's LateUpdate itself, so the rest of an engine frame is
 * not timed. The node counters at the end show whether the view holds more nodes for a longer
 * list.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "base/time/time_mgr.h"
#include "pack/packer.h"
#include "platform/assets/package.h"
#include "platform/engine/engine.h"
#include "platform/render/graphics.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/util/console.h"
#include "platform/util/file.h"
#include "services/lua_mgr.h"
#include "services/multi_lang_mgr.h"
#include "ui/widgets/ui_scroll_view.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_mgr.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

// A window of one vertical list (a 200 × 600 viewport over two columns of 100 × 50 items) whose items a Lua callback
// fills, on the real window manager over a package of the two templates.
UIBehaviour* ListWindow() {
    // The window and the managers under it are set up once and shared by both item counts; each
    // run only updates the list again.
    static UIBehaviour* window = [] {
        Console::Redirect([](Severity, std::string_view) {});
        Engine::Start({.step = 0.02, .seed = 1, .headless = true, .screenSize = {750, 1334}});
        Graphics::Start(GraphicsMode::Null, Vec2i(750, 1334));
        const fs::path folder = fs::temp_directory_path() / ("stage-bench-list-" + std::to_string(::getpid()));
        WriteFile(folder / "content/project.json", "{}");
        WriteFile(folder / "content/resources/Internal/Env/env.json", "{}");
        WriteFile(folder / "content/text/Setting/Lang/cfg", "[English]\nsuffix=_en\n");
        WriteFile(folder / "content/text/Setting/Lang/resenmapping", "[UI/UIFx]\n");
        WriteFile(folder / "content/text/Cfg/Text.tsv", "id\tdesc_cn\tdesc_en\n");
        WriteFile(folder / "content/text/Cfg/UIFx.tsv", "id\tassetPath\tassetName\n");
        WriteFile(folder / "content/text/Cfg/UI.tsv",
                  "assetName\tassetPath\tlayer\tisPreload\tdestroyType\tuIStep\tisCloseCamera\topenAni\tcloseAni\t"
                  "openAudio\tcloseAudio\tflags\teventType\tmask\n"
                  "List\tui\tNormal\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n"
                  "Item\tui\tNormal\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n");
        // The item's 100 × 50 size equals the view's cellSize, and two columns of it fill the
        // 200-wide viewport.
        WriteFile(folder / "content/bundles/ui/Item.template.json",
                  R"({"nodes": [{"name": "Item", "rect": {"sizeDelta": [100, 50]}}]})");
        WriteFile(folder / "content/bundles/ui/List.template.json", R"({"nodes": [
  {"name": "List", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"Canvas": {}, "UIBehaviour": {}}},
  {"name": "Scroll", "parent": 0, "rect": {"sizeDelta": [200, 600]},
   "components": {"UIScrollRect": {"content": "Scroll/Content", "horizontal": false, "inertia": false}}},
  {"name": "Content", "parent": 1, "rect": {"sizeDelta": [200, 600]},
   "components": {"UIScrollView": {"scrollRect": "Scroll", "content": "Scroll/Content", "cellSize": [100, 50],
                                   "cols": 2}}}]})");
        WriteFile(folder / "content/text/LuaScript/main.lua", R"(
            UI = { tables = {} }
            function UI._CreateLuaUI(window) local t = { window = window } UI.tables[window.uiName] = t return t end
            function UI._OnUILoadEnd(t, isMain) end
            function UI._UIOpenComplete(t) end
            filled = 0
            function Fill(t, name, index) filled = filled + 1 end
        )");
        // Packing errors are printed straight to stderr, because the console is redirected to a
        // function that drops its messages during the setup.
        for (const std::string& error : pack::PackPackage(folder / "content", folder / "game.pkg")) {
            std::fprintf(stderr, "%s\n", error.c_str());
        }
        // The package has to be mounted before the host runs main.lua, and main.lua has to run
        // before the window is created, since it defines the UI functions and the table that holds
        // the window.
        Package::Mount(folder / "game.pkg", folder / "data");
        LuaMgr* host = LuaMgr::Instance();
        host->rootPath("LuaScript");
        host->Init();
        host->DoFile("main.lua");
        MultiLangMgr::Init();
        TimeMgr::Init();
        UIMgr::InitRoot();
        UIMgr::Init();
        host->lua()->Run("UIMgr.CreateUI('List', '', true) UIMgr.ShowUI('List', true, -1, -1)", "=bench");
        Console::Redirect({});
        fs::remove_all(folder);
        return UIMgr::GetUI("List");
    }();
    return window;
}

// Scrolling a list of N items by one line a frame, down and back: the view's work of a frame (the scroll rectangle's
// late step, which moves the items that left to the line that came) and the nodes it holds do not grow with N.
void BM_ScrollViewFrame(benchmark::State& state) {
    UIBehaviour* window = ListWindow();
    const int count = static_cast<int>(state.range(0));
    LuaMgr::Instance()->lua()->Run(
        "UI.tables.List.window:UIScrollView_Update('Scroll/Content', " + std::to_string(count) + ", 'Item', 0, Fill)",
        "=bench");
    Node* content = window->FindChildUI("Scroll/Content");
    auto* view = content->GetComponent<UIScrollView>();
    auto* scroll = window->FindChildUI("Scroll")->GetComponent<UIScrollRect>();
    RectTransform* rect = content->rectTransform();
    // Two items share a line, rounded up: 100 items make 50 lines and 100,000 make 50,000.
    const int lines = (count + 1) / 2;
    // The viewport shows 600 / 50 = 12 lines, and one more is held back, so scrolling stops short
    // of the end. For 100 items the travel is 50 - 13 = 37 lines; for 100,000 it is capped at
    // 2,000. The item count must give more than 13 lines, or the travel would not be positive.
    const int travel = std::min(lines - 13, 2000);
    int line = 0, step = 1;
    for (auto _ : state) {
        line += step;
        // Turns round at either end: with a travel of 37, line climbs from 1 to 37, falls back to
        // 0 and climbs again. Each iteration thus moves exactly one line and never jumps.
        if (line >= travel || line <= 0) step = -step;
        rect->SetAnchoredPosition({0, 50.0f * line});
        scroll->LateUpdate();
    }
    state.counters["nodes"] = static_cast<double>(content->children().size());
    state.counters["shown"] = static_cast<double>(view->shownCount());
}
BENCHMARK(BM_ScrollViewFrame)->Arg(100)->Arg(100000);

}  // namespace
}  // namespace stage
