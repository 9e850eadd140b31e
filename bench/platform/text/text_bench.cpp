#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/text/glyph_atlas.h"
#include "platform/text/text_layout.h"

namespace stage {
namespace {

constexpr const char* LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* CHINESE = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

/// A window's paragraph: English and Chinese mixed, with colour tags, wrapped at 300 pixels.
TextSettings Paragraph() {
    static const auto latin = Font::FromFile(LATIN);
    static const bool fallbacks = (Font::SetFallbacks({Font::FromFile(CHINESE)}), true);
    (void)fallbacks;
    TextSettings settings;
    settings.font = latin;
    settings.fontSize = 20;
    settings.width = 300;
    settings.height = 1000;
    return settings;
}

const std::string TEXT =
    "Reward: <color=#FFD700>500 gold</color> and 3 chests. 今天的任务已经完成，明天再来领取奖励。"
    "The next event starts at 20:00, <color=red>do not miss it</color>! 活动期间每天登录都可以获得额外的奖励。";

void LayOutAParagraph(benchmark::State& state) {
    const TextSettings settings = Paragraph();
    size_t glyphs = 0;
    for (auto _ : state) {
        const TextLayout layout = LayOutText(TEXT, settings);
        glyphs = layout.glyphs.size();
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
    state.SetLabel("target: under 0.1 ms a paragraph of some 120 characters");
}
BENCHMARK(LayOutAParagraph)->Unit(benchmark::kMicrosecond);

/// A chat log of a hundred paragraphs in one text, each wrapped into several lines: the cost grows with the length.
void LayOutALongText(benchmark::State& state) {
    const TextSettings settings = Paragraph();
    std::string text;
    for (int paragraph = 0; paragraph < 100; ++paragraph) text += TEXT + "\n";
    size_t lines = 0;
    for (auto _ : state) {
        const TextLayout layout = LayOutText(text, settings);
        lines = layout.lines.size();
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.SetLabel("target: under 10 ms for 12,000 characters");
}
BENCHMARK(LayOutALongText)->Unit(benchmark::kMillisecond);

/// The glyphs of the paragraph, once drawn: what a rebuild of an unchanged text asks of the atlas.
void PlaceDrawnGlyphs(benchmark::State& state) {
    const TextSettings settings = Paragraph();
    const TextLayout layout = LayOutText(TEXT, settings);
    std::vector<std::pair<const Font*, GlyphKey>> keys;
    for (const PlacedGlyph& glyph : layout.glyphs) keys.push_back({glyph.font, {glyph.font->id(), glyph.glyph, 20}});
    std::vector<GlyphSlot> slots;
    GlyphAtlas::Place(keys, slots);
    for (auto _ : state) benchmark::DoNotOptimize(GlyphAtlas::Place(keys, slots).get());
    state.SetLabel("target: under 10 us for 120 glyphs");
}
BENCHMARK(PlaceDrawnGlyphs)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stage
