/*
 * Reads action set definitions from XML text into the registry. ParseSkillActions walks from set
 * to action to property, and the property parser converts each value to the type its ctype names.
 * A bad action or property is dropped on its own and the rest of its set is kept, while text that
 * does not parse as XML loses the whole file. An unreadable number is not reported but becomes 0.
 * Each set is sorted by start time before it is registered, and ActionSet::Update relies on that
 * order.
 */
#include "battle/action/action_set_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/util/log.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/util/error.h"
#include "platform/util/format.h"
#include "platform/util/xml.h"

namespace stage {

namespace {

constexpr std::string_view BLANKS = " \t\r\n";

std::string_view Trim(std::string_view text) {
    const size_t from = text.find_first_not_of(BLANKS);
    if (from == std::string_view::npos) return {};
    return text.substr(from, text.find_last_not_of(BLANKS) - from + 1);
}

// The whole text must be one decimal number, with blanks around it allowed. A leading plus is
// removed because from_chars does not accept one. So " +12 " gives 12, while "12px", "1.5", an
// empty text and a number too large for int all give 0.
int ParseInt(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : 0;
}

// Follows the rules of ParseInt, with exponents allowed: "1e3" gives 1000. from_chars also reads
// "inf" and "nan"; the isfinite test turns those into 0, so they never reach a start time or a
// property.
float ParseFloat(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty() && std::isfinite(value) ? value
                                                                                                             : 0.f;
}

// True only for the word itself, in any letter case; "1" and "yes" are false.
bool ParseBool(std::string_view text) {
    text = Trim(text);
    // Only the text is lowered, so the word passed in must be in lower case.
    const auto is = [&](std::string_view word) {
        return std::ranges::equal(text, word,
                                  [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    return is("true");
}

// Empty pieces are kept, so "1,,3" gives three. The pieces are views into the text and must not
// outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (size_t from = 0;;) {
        const size_t at = text.find(separator, from);
        pieces.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return pieces;
        from = at + 1;
    }
}

// An unreadable number keeps its place as 0: "1,x,3" read as int_array gives {1, 0, 3}. Only the
// ends of the whole value are trimmed here, so in a string_array "a, b" the second piece keeps its
// leading blank.
template <class T, class Read>
std::vector<T> Array(std::string_view value, Read read) {
    std::vector<T> values;
    for (std::string_view piece : Split(Trim(value), ',')) values.push_back(read(piece));
    return values;
}

/// The messages of this file carry the action manager's tag, which registers what is read here.
template <class... Args>
void Fail(std::string_view owner, std::string_view pattern, const Args&... args) {
    Log::Err("[" + std::string(owner) + "] " + Format(pattern, args...));
}

// A missing attribute reads as empty, so a property without a ctype ends in the unknown type
// message of Parse.
std::string AttributeOr(const XmlElement& element, std::string_view name) {
    const std::string* value = element.Attribute(name);
    return value ? *value : std::string();
}

}  // namespace

// Start times read through ParseFloat are never NaN, which keeps this a valid order for the sort.
int ActionData::Compare(const ActionData& left, const ActionData& right) {
    if (left.startTime > right.startTime) return 1;
    return left.startTime == right.startTime ? 0 : -1;
}

void ActionSetData::SetTimeScale(float timeScale) {
    if (!(timeScale > 0) || !std::isfinite(timeScale) || timeScale == _timeScale) return;
    _timeScale = timeScale;
    for (const auto& action : actionDataList) action->runtimeStartTime = action->startTime / timeScale;
}

void ActionDataPropertyParser::Parse(ActionData& ad, const ActionSetData& asd, std::string_view name,
                                     std::string_view value, std::string_view ctype) {
    const std::string key(name);
    if (ctype == "int") {
        ad.Set(key, ParseInt(value));
    } else if (ctype == "float") {
        ad.Set(key, ParseFloat(value));
    } else if (ctype == "bool") {
        ad.Set(key, ParseBool(value));
    } else if (ctype == "string") {
        ad.Set(key, std::string(value));
    } else if (ctype == "int_array") {
        ad.Set(key, Array<int>(value, ParseInt));
    } else if (ctype == "float_array") {
        ad.Set(key, Array<float>(value, ParseFloat));
    } else if (ctype == "string_array") {
        ad.Set(key, Array<std::string>(value, [](std::string_view piece) { return std::string(piece); }));
    } else if (ctype == "vector3") {
        const std::vector<std::string_view> pieces = Split(value, ',');
        // With too few numbers nothing is stored under the key; pieces after the third are
        // ignored.
        if (pieces.size() < 3) {
            Fail("ActionDataPropertyParser", "Action Property Error:{0}->{1}-->name:{2}, value:{3}", asd.Name(),
                 ad.nodeName, name, value);
            return;
        }
        ad.Set(key, Vec3(ParseFloat(pieces[0]), ParseFloat(pieces[1]), ParseFloat(pieces[2])));
    } else if (ctype == "color") {
        // Colours are split at single spaces, not commas: "1 0 0 1" gives the four parts. A
        // doubled space adds an empty piece that reads as 0 and moves the later ones back. Fewer
        // than four pieces drop the property without a message.
        const std::vector<std::string_view> pieces = Split(value, ' ');
        if (pieces.size() < 4) return;
        ad.Set(key, Color{ParseFloat(pieces[0]), ParseFloat(pieces[1]), ParseFloat(pieces[2]), ParseFloat(pieces[3])});
    } else if (ctype != "@") {
        // A property of type "@" is passed over without a message, and its value is not stored.
        Fail("ActionDataPropertyParser", "action property type is unknow：{0}", ctype);
    }
}

ActionSetType ActionSetReader::GetAstType(std::string_view type) {
    // Any other text, a missing type included, counts as a status.
    return type == "AST_ACT" ? ActionSetType::AST_ACT : ActionSetType::AST_STATUS;
}

ActionNodeType ActionSetReader::GetNodeType(std::string_view type) {
    static constexpr std::pair<std::string_view, ActionNodeType> KINDS[] = {
        {"AcActorFx", ActionNodeType::AcActorFx}, {"AcAnimation", ActionNodeType::AcAnimation},
        {"AcAttack", ActionNodeType::AcAttack},   {"AcSceneFx", ActionNodeType::AcSceneFx},
        {"AcShoot", ActionNodeType::AcShoot},     {"AcSkillMove", ActionNodeType::AcSkillMove},
        {"AcSound", ActionNodeType::AcSound},     {"AcTrap", ActionNodeType::AcTrap}};
    // The names must match exactly, letter case included. None makes ParseSkillActions log the
    // action and leave it out.
    for (const auto& [name, kind] : KINDS) {
        if (name == type) return kind;
    }
    return ActionNodeType::None;
}

void ActionSetReader::ParseSkillActions(std::string_view name, std::string_view content, ActionSetRegistry& registry) {
    if (Trim(content).empty()) return;  // an empty file adds nothing, as a missing one
    XmlElement root;
    try {
        root = ParseXml(content, name);
    } catch (const Error& failure) {
        Fail("ActionMgr", "ActionSet file {0} is skipped: {1}", name, failure.what());
        return;
    }
    // A readable file with another root adds nothing, and no message says so.
    if (root.name != "skill_action") return;
    for (const XmlElement* element : root.Children("action_set")) {
        const std::string* setName = element->Attribute("name");
        if (!setName || setName->empty()) {
            Fail("ActionMgr", "ActionSet file {0}: a set without a name is skipped", name);
            continue;
        }
        auto set = std::make_unique<ActionSetData>(*setName, GetAstType(AttributeOr(*element, "type")));
        const std::vector<const XmlElement*> actions = element->Children("action");
        // A set without action elements is not registered, so CreateActionSet later reports its
        // name as not existing. A set whose actions were all refused below is registered with an
        // empty list, and is over as soon as it starts.
        if (actions.empty()) continue;
        for (const XmlElement* node : actions) {
            const std::string* type = node->Attribute("type");
            if (!type) {
                Fail("ActionMgr", "Action Node:{0}->{1} type is null！", name, *setName);
                continue;
            }
            auto action = std::make_unique<ActionData>();
            action->nodeName = *type;
            action->nodeType = GetNodeType(*type);
            if (action->nodeType == ActionNodeType::None) {
                Fail("ActionMgr", "Action Node:{0}->{1}->{2} is parsing failed！", name, *setName, *type);
                continue;
            }
            if (const std::string* start = node->Attribute("start_time")) {
                action->startTime = ParseFloat(*start);
                action->runtimeStartTime = action->startTime;
            }
            if (const std::string* stop = node->Attribute("stop_when_cancel"))
                action->stopWhenCancel = ParseBool(*stop);
            if (const std::string* create = node->Attribute("create_when_canceled")) {
                action->createWhenCanceled = ParseBool(*create);
            }
            for (const XmlElement* property : node->Children("property")) {
                ActionDataPropertyParser::Parse(*action, *set, AttributeOr(*property, "name"),
                                                AttributeOr(*property, "value"), AttributeOr(*property, "ctype"));
            }
            set->actionDataList.push_back(std::move(action));
        }
        // Stable, so actions with equal start times are created in the order of the file.
        std::ranges::stable_sort(set->actionDataList,
                                 [](const auto& a, const auto& b) { return ActionData::Compare(*a, *b) < 0; });
        // The first definition of a name wins, also across files, because they all fill one
        // registry. The order of the files in "ActionSetFiles" therefore decides between
        // duplicates.
        if (registry.contains(*setName)) {
            Log::Err("ActionSet:{0}-->{1} name is repeat!", name, *setName);
            continue;
        }
        // The registry holds the set by pointer, so the address that GetActionSetData hands out
        // does not change as more sets are added.
        registry.emplace(*setName, std::move(set));
    }
}

}  // namespace stage
