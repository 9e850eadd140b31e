/*
 * Times 500 animators as each advances by one frame's step. They share one parsed clip and
 * controller, and are called directly instead of through the engine's frame, so drawing and other
 * systems stay out of the figure. Building and destroying the actors happens outside the timed
 * loop.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/node.h"

namespace stage {
namespace {

// Target: 500 animated actors, each a looping clip over a child's position, rotation and colour, advance and write
// their values in at most 1 ms a frame.
void FiveHundredAnimators(benchmark::State& state) {
    if (!Engine::isStarted()) Engine::Start({.step = 0.02, .seed = 1, .headless = true});
    const auto clip = AnimationClip::Parse(R"({"loop": true, "curves": [
        {"path": "Body", "property": "localPosition.x", "keys": [[0, 0], [0.5, 1], [1, 0]]},
        {"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [0.5, 0.2, 0, 0], [1, 0]]},
        {"path": "Body", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 360]]},
        {"path": "Body", "component": "SpriteRenderer", "property": "color.a", "keys": [[0, 1], [1, 0.5]]}]})",
                                           "Walk.clip.json", nullptr);
    // The loader callback hands back the clip parsed above whatever name it is asked for, so no
    // asset package has to be mounted.
    const auto controller = AnimatorController::Parse(
        R"({"layers": [{"name": "Base", "states": [{"name": "Walk",
        "clip": "Walk"}]}]})",
        "Hero.animator.json", [&](std::string_view, std::string_view) -> AssetPtr { return clip; });
    std::vector<Animator*> animators;
    for (int index = 0; index < 500; ++index) {
        Node* actor = Node::Create("Actor");
        // The clip's curves name their target by the path "Body", and the colour curve needs a
        // SpriteRenderer there to write to.
        Node::Create("Body", actor)->AddComponent<SpriteRenderer>();
        auto* animator = actor->AddComponent<Animator>();
        animator->controller = controller;
        // Spreads the starts over the clip, from 0 for the first to 0.998 for the last, so the
        // animators do not all sample the same moment.
        animator->Play("Walk", 0, static_cast<float>(index) / 500);
        animators.push_back(animator);
    }
    for (auto _ : state) {
        for (Animator* animator : animators) animator->Advance(0.02f);
    }
    state.SetLabel("target: at most 1 ms a frame");
    for (Animator* animator : animators) DestroyImmediate(animator->node());
}
BENCHMARK(FiveHundredAnimators)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stage
