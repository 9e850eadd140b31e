/*
 * Keeps shaders and idle materials by shader name, so that a repeated request costs a map lookup.
 * GetMaterial moves a material out of its queue, ReleaseMaterial puts it back at the end, and
 * GetShadedMaterial keeps one aside that is in no queue.
 */
#include "services/shader_mgr.h"

#include <deque>

#include "platform/util/immortal.h"
#include "platform/util/string_map.h"

namespace stage {
namespace {

struct State {
    StringMap<std::shared_ptr<Shader>> _shaders;
    StringMap<std::shared_ptr<Material>> _sharedMaterials;
    StringMap<std::deque<std::shared_ptr<Material>>> _materials;
};

State& S() {
    return Immortal<State>();
}

}  // namespace

std::shared_ptr<Shader> ShaderMgr::Find(std::string_view varShader) {
    auto& shaders = S()._shaders;
    if (auto found = shaders.find(varShader); found != shaders.end()) return found->second;
    return shaders.emplace(std::string(varShader), Shader::Find(varShader)).first->second;
}

std::shared_ptr<Material> ShaderMgr::GetMaterial(std::string_view shaderName) {
    auto& materials = S()._materials;
    // An emptied queue keeps its map entry, hence the second test.
    if (auto queue = materials.find(shaderName); queue != materials.end() && !queue->second.empty()) {
        auto material = std::move(queue->second.front());
        queue->second.pop_front();
        return material;
    }
    // A material of an unknown shader keeps the name, so that it goes back to the queue it came from.
    const auto shader = Find(shaderName);
    return shader ? std::make_shared<Material>(shader) : std::make_shared<Material>(shaderName);
}

void ShaderMgr::ReleaseMaterial(std::shared_ptr<Material> mat) {
    if (!mat) return;
    auto& materials = S()._materials;
    // Read before the move below, which leaves mat null. Hand a material back once only: nothing
    // here looks for duplicates, and a second entry would go to another caller.
    const std::string name = mat->shaderName();
    materials[name].push_back(std::move(mat));
}

std::shared_ptr<Material> ShaderMgr::GetShadedMaterial(std::string_view varShader) {
    auto& shared = S()._sharedMaterials;
    if (auto found = shared.find(varShader); found != shared.end()) return found->second;
    // Taken from the queue if one waits there, with whatever properties its last user set, as
    // nothing here resets them.
    return shared.emplace(std::string(varShader), GetMaterial(varShader)).first->second;
}

}  // namespace stage
