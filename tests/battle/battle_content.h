#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace stage {

class NavGrid;

/// The content that the battle tests and the battle benchmark start from, written through `addFile` (a path below
/// the content folder and its bytes) and into `tables` (table files by name, header line first, rows without their
/// flag byte). No test framework is needed here: the benchmark links it too.
struct BattleContent {
    std::function<void(std::string_view path, std::string_view bytes)> addFile;
    std::map<std::string, std::string>& tables;
    /// The action-set files so far, in the list form of the battle constant "ActionSetFiles".
    std::string& actionSetFiles;

    /// Adds an action-set file "text/ActionSets/{name}.xml" and lists it.
    void ActionSets(std::string_view name, std::string_view xml);
    /// Unit models ("units": "Knight" with an animator of "Idle" and a one-second "Die", "Statue" without one), the
    /// scenes "scenes/hall" and "scenes/field", their rows, a few heroes and ranges, and the "Win" set.
    void AddBase();
    /// Effect models under "fx": "Spark", with sprites of sorting orders 5, 9999 and (inactive) 10000, and "Glow".
    void AddEffectModels();
    /// The damage rules' constants: chances in percent, blocks reducing by 30%, defence adjusted by 100.
    void AddDamageSettings();
    /// The battlefield's damage settings and three kinds of unit (see `FieldTest`), their critical, dodge and block
    /// chances at `chance` percent.
    void AddField(int chance);
};

/// The render layers the battle's actors are put in; before the battle starts.
void ConfigureBattleLayers();
/// Once the package is mounted: adds the "ActionSetFiles" constant, serves `tables` to the table reader (they must
/// outlive the battle), and starts the scene service, the battle, the registry and the ticker that updates the
/// registry and the battle after each frame's updates, as the entry object does.
void StartBattle(std::map<std::string, std::string>& tables, const std::string& actionSetFiles,
                 const std::function<void()>& startScene = {});
/// The field's clocks and damage rules, and a navigation grid on a node of its own that the caller sizes.
NavGrid* StartField();
/// Loads a unit at (x, 0, z), its AI marching: a hero (`eType` 2) in camp 1 to the right, anything else in camp 2 to
/// the left. Its rid.
int SpawnMarching(int eType, int cfgId, float x, float z);
/// Living entities of the camp.
int AliveInCamp(int camp);

}  // namespace stage
