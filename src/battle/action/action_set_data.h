#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/pool/dbase.h"
#include "platform/util/string_map.h"

namespace stage {

/// Act sets break the running act sets of their actor; status sets run side by side.
enum class ActionSetType { AST_ACT = 1, AST_STATUS = 2 };

/// The eight action kinds, by the `type` text that names them.
enum class ActionNodeType {
    None = 0,
    AcActorFx,
    AcAnimation,
    AcAttack,
    AcSceneFx,
    AcShoot,
    AcSkillMove,
    AcSound,
    AcTrap
};

/// One action of a set as read from its file; its `property` entries are in the typed bag, each under the type that
/// its ctype gives: int, float, bool, std::string, std::vector of int, float or std::string, Vec3 and Color.
class ActionData : public Dbase {
public:
    ActionNodeType nodeType = ActionNodeType::None;
    std::string nodeName;
    /// Seconds from the start of the set.
    float startTime = 0;
    /// `startTime` over the time scale of the set's definition.
    float runtimeStartTime = 0;
    bool stopWhenCancel = false;
    bool createWhenCanceled = false;

    /// 1 when left starts later, 0 at the same time, -1 otherwise.
    static int Compare(const ActionData& left, const ActionData& right);
};

/// One action set as read from its file, shared by every playing instance of it: its actions by start time.
class ActionSetData {
public:
    ActionSetData(std::string name, ActionSetType type) : _name(std::move(name)), _asType(type) {}

    bool canCancel = true;
    bool isBreak = true;
    std::vector<std::unique_ptr<ActionData>> actionDataList;

    const std::string& Name() const { return _name; }
    ActionSetType ASType() const { return _asType; }
    float timeScale() const { return _timeScale; }
    /// When it differs: every action's runtimeStartTime becomes startTime / timeScale. Scales not above 0 are
    /// refused.
    void SetTimeScale(float timeScale);

private:
    std::string _name;
    float _timeScale = 1;
    ActionSetType _asType;
};

/// The action sets by name.
using ActionSetRegistry = StringMap<std::unique_ptr<ActionSetData>>;

/// Stores one `property` element into an action's bag by its ctype.
class ActionDataPropertyParser {
public:
    static void Parse(ActionData& ad, const ActionSetData& asd, std::string_view name, std::string_view value,
                      std::string_view ctype);
};

/// Reads action-set files: a root `skill_action` whose `action_set` children, each with a `name` and a `type`, hold
/// `action` elements with a `type` naming their kind, an optional `start_time`, `stop_when_cancel` and
/// `create_when_canceled`, and `property` children of `name`, `value` and `ctype`. A file that is not well-formed,
/// a set without a name, an action without a kind or of an unknown kind, and a second set of a name already read
/// are logged and skipped; a set without actions is left out silently.
class ActionSetReader {
public:
    /// `name` names the file in messages. Sets are added to `registry`; the first of a name stays.
    static void ParseSkillActions(std::string_view name, std::string_view content, ActionSetRegistry& registry);
    /// AST_ACT for exactly "AST_ACT", else AST_STATUS.
    static ActionSetType GetAstType(std::string_view type);
    /// The kind of that exact name, or None.
    static ActionNodeType GetNodeType(std::string_view type);
};

}  // namespace stage
