#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/res/res_mgr.h"
#include "platform/math/curve.h"
#include "platform/particles/particle_fields.h"
#include "platform/util/enum_names.h"
#include "platform/util/string_map.h"
#include "ui/window/ui_def.h"

namespace stage {

/// Which languages an animation group serves.
enum class UIAnimLangType { Common = 0, Arabic = 1, NotArabic = 2 };
STAGE_ENUM_NAMES(UIAnimLangType, Common, Arabic, NotArabic);

/// The kinds of animation step.
enum class UIAniType {
    Dummy = 0,
    Move = 1,
    Scale = 2,
    Rotate = 3,
    Alpha = 4,
    Color = 5,
    Active = 6,
    InActive = 7,
    Fill = 8,
    Sound = 9,
    Effect = 10,
    SetMask = 11
};
STAGE_ENUM_NAMES(UIAniType, Dummy, Move, Scale, Rotate, Alpha, Color, Active, InActive, Fill, Sound, Effect, SetMask);
/// The eases of animation steps.
enum class UIAniMethod {
    Linear = 0,
    OutQuad = 1,
    InQuad = 2,
    InBounce = 3,
    OutBounce = 4,
    AnimationCurve = 5,
    InBack = 6,
    OutBack = 7,
    InOutQuart = 8,
    InOutBounce = 9,
    InOutElastic = 10,
    InOutExpo = 11,
    InOutSine = 12,
    InOutQuint = 13,
    Spring = 14,
    Shake = 15
};
STAGE_ENUM_NAMES(UIAniMethod, Linear, OutQuad, InQuad, InBounce, OutBounce, AnimationCurve, InBack, OutBack, InOutQuart,
                 InOutBounce, InOutElastic, InOutExpo, InOutSine, InOutQuint, Spring, Shake);
enum class UIAniLoopType { Once = 0, PingPong = 1, Loop = 2 };
STAGE_ENUM_NAMES(UIAniLoopType, Once, PingPong, Loop);

/// One step of an animation group. `aniType`, `aniMeth` and `loopType` hold the values of UIAniType, UIAniMethod and
/// UIAniLoopType; the values are texts whose form the step's kind decides (UIAnimValues).
struct UIAnimSettingData {
    std::string aniName;
    int aniType = 0;
    int aniMeth = 0;
    int loopType = 0;
    /// The ease when `aniMeth` is AnimationCurve.
    Curve aniCurve;
    bool isRelative = false;
    bool isRoot = false;
    float beginTime = 0;
    float endTime = 0;
    std::string target;
    std::string value1;
    std::string value2;

    static constexpr auto MEMBERS =
        std::tuple{Field("aniName", &UIAnimSettingData::aniName),   Field("aniType", &UIAnimSettingData::aniType),
                   Field("aniMeth", &UIAnimSettingData::aniMeth),   Field("loopType", &UIAnimSettingData::loopType),
                   Field("aniCurve", &UIAnimSettingData::aniCurve), Field("isRelative", &UIAnimSettingData::isRelative),
                   Field("isRoot", &UIAnimSettingData::isRoot),     Field("beginTime", &UIAnimSettingData::beginTime),
                   Field("endTime", &UIAnimSettingData::endTime),   Field("target", &UIAnimSettingData::target),
                   Field("value1", &UIAnimSettingData::value1),     Field("value2", &UIAnimSettingData::value2)};
};

/// A named group of steps that all start together.
struct UIAnimGroupData {
    std::string groupName;
    UIAnimLangType aniLangType = UIAnimLangType::Common;
    /// Matters only on low-end devices, which this client never has.
    bool playLowerLv = false;
    std::vector<UIAnimSettingData> uiAnimSettings;

    static constexpr auto MEMBERS = std::tuple{
        Field("groupName", &UIAnimGroupData::groupName), Field("aniLangType", &UIAnimGroupData::aniLangType),
        Field("playLowerLv", &UIAnimGroupData::playLowerLv), Field("uiAnimSettings", &UIAnimGroupData::uiAnimSettings)};
};

struct UISoundSettingData {
    std::string target;
    int soundId = 0;

    static constexpr auto MEMBERS =
        std::tuple{Field("target", &UISoundSettingData::target), Field("soundId", &UISoundSettingData::soundId)};
};

/// The widgets' sounds of one sound event.
struct UISoundTypeData {
    int soundType = 0;
    std::vector<UISoundSettingData> uiSounds;
    StringMap<int> _ui2SoundId;

    /// Maps each widget to its sound; a later entry for a widget wins.
    void Init();
    /// 0 when the widget has none.
    int GetUISound(std::string_view uiName) const;

    static constexpr auto MEMBERS =
        std::tuple{Field("soundType", &UISoundTypeData::soundType), Field("uiSounds", &UISoundTypeData::uiSounds)};
};

/// Transform settings that the client keeps but never reads.
struct UITransSettting {
    std::string uiName, target;
    Vec2 pos{0}, sizeDelta{0}, offsetMin{0}, offsetMax{0}, anchorMin{0}, anchorMax{0}, pivot{0};
    Vec3 rotation{0};

    static constexpr auto MEMBERS = std::tuple{Field("uiName", &UITransSettting::uiName),
                                               Field("target", &UITransSettting::target),
                                               Field("pos", &UITransSettting::pos),
                                               Field("sizeDelta", &UITransSettting::sizeDelta),
                                               Field("offsetMin", &UITransSettting::offsetMin),
                                               Field("offsetMax", &UITransSettting::offsetMax),
                                               Field("anchorMin", &UITransSettting::anchorMin),
                                               Field("anchorMax", &UITransSettting::anchorMax),
                                               Field("pivot", &UITransSettting::pivot),
                                               Field("rotation", &UITransSettting::rotation)};
};

struct UITransData {
    std::string assetPath;
    std::vector<UITransSettting> setttings;

    static constexpr auto MEMBERS =
        std::tuple{Field("assetPath", &UITransData::assetPath), Field("setttings", &UITransData::setttings)};
};

/// A window class's animation groups and widget sounds. Asset kind "uifx" ("<uiClass>.uifx.json", a JSON object of
/// the members below, each record's fields by name), kept in the bundle "UI/UIFx/<rootPath>". Read-only but for the
/// indexes that Init builds. Main thread only.
class UIFxData : public Asset {
public:
    std::vector<UIAnimGroupData> animGroups;
    std::vector<UISoundTypeData> soundTyps;
    UITransData transData;

    /// Builds the indexes again, completely: a later group of the same name and language kind wins, and so does a
    /// later entry of the same sound type.
    void Init();
    /// The group for the language: Arabic groups for Arabic, else NotArabic ones, then Common ones. Null when none.
    const UIAnimGroupData* GetAnimGroupData(std::string_view groupName, LangType langType) const;
    /// The widget's sound id for the event, or 0.
    int GetUISound(UISoundEventType type, std::string_view uiName) const;

    static constexpr auto MEMBERS =
        std::tuple{Field("animGroups", &UIFxData::animGroups), Field("soundTyps", &UIFxData::soundTyps),
                   Field("transData", &UIFxData::transData)};

    /// The bundle path of a window's asset: "UI/UIFx" joined with its root path.
    static std::string AssetPath(std::string_view rootPath);

private:
    bool _GetGroupData(std::string_view groupName, UIAnimLangType kind, const UIAnimGroupData*& data) const;

    std::optional<std::map<UIAnimLangType, StringMap<const UIAnimGroupData*>>> _animIndex;
    std::optional<std::map<UISoundEventType, size_t>> _soundTypeIndex;
};

/// The text forms of animation values.
class UIAnimValues {
public:
    /// The whole text as a float; `defaultValue` when empty or not a number.
    static float Number(std::string_view text, float defaultValue);
    /// A 32-bit integer, blanks and a sign allowed; nothing when it does not parse.
    static std::optional<int> Id(std::string_view text);
    /// "{x,y,z}", quotes and blanks around allowed; `defaultValue` unless it has exactly three parts. A part that is
    /// not a number reads as 0.
    static Vec3 Vector(std::string_view text, const Vec3& defaultValue);
    /// "{r,g,b,a}" in 0 to 1, as Vector with four parts.
    static Color Colour(std::string_view text, const Color& defaultValue);
};

}  // namespace stage
