/*
 * Loads a window's animation groups and widget sounds from JSON, indexes them for lookup, and
 * parses the text values of animation steps. The registered loader fills only the records: until
 * Init has run, group lookups give null and sound lookups give 0. The animation index holds
 * pointers into `animGroups` and the sound index holds positions in `soundTyps`, so after either
 * list changes Init must run again. The value parsers keep no state and fall back to a default, or
 * to nothing, for text they can't read.
 */
#include "ui/animation/ui_fx_data.h"

#include "core/text/string_utility.h"
#include "core/util/file_utility.h"
#include "platform/util/format.h"

namespace stage {

void UISoundTypeData::Init() {
    for (const UISoundSettingData& sound : uiSounds) _ui2SoundId[sound.target] = sound.soundId;
}

int UISoundTypeData::GetUISound(std::string_view uiName) const {
    const int* soundId = FindValue(_ui2SoundId, uiName);
    return soundId ? *soundId : 0;
}

void UIFxData::Init() {
    if (!animGroups.empty()) {
        // Emplacing drops the map of an earlier Init, whose pointers may no longer fit the list.
        _animIndex.emplace();
        for (const UIAnimGroupData& group : animGroups) (*_animIndex)[group.aniLangType][group.groupName] = &group;
    }
    if (!soundTyps.empty()) {
        _soundTypeIndex.emplace();
        for (size_t index = 0; index < soundTyps.size(); ++index) {
            soundTyps[index].Init();
            (*_soundTypeIndex)[static_cast<UISoundEventType>(soundTyps[index].soundType)] = index;
        }
    }
}

// Needs `_animIndex` to be set, which GetAnimGroupData checks first. On a miss `data` is null,
// whatever it held before.
bool UIFxData::_GetGroupData(std::string_view groupName, UIAnimLangType kind, const UIAnimGroupData*& data) const {
    data = nullptr;
    const auto groups = _animIndex->find(kind);
    if (groups == _animIndex->end()) return false;
    const auto* found = FindValue(groups->second, groupName);
    if (!found) return false;
    data = *found;
    return true;
}

const UIAnimGroupData* UIFxData::GetAnimGroupData(std::string_view groupName, LangType langType) const {
    if (!_animIndex) return nullptr;
    const UIAnimGroupData* data = nullptr;
    const auto kind = langType == LangType::Arabic ? UIAnimLangType::Arabic : UIAnimLangType::NotArabic;
    if (_GetGroupData(groupName, kind, data)) return data;
    // The result can be ignored because a miss leaves `data` null. A name filed under both Arabic
    // and Common gives the Arabic group to Arabic players and the Common one to others, unless a
    // NotArabic group exists too.
    _GetGroupData(groupName, UIAnimLangType::Common, data);
    return data;
}

int UIFxData::GetUISound(UISoundEventType type, std::string_view uiName) const {
    if (!_soundTypeIndex) return 0;
    const auto entry = _soundTypeIndex->find(type);
    return entry == _soundTypeIndex->end() ? 0 : soundTyps[entry->second].GetUISound(uiName);
}

std::string UIFxData::AssetPath(std::string_view rootPath) {
    return FileUtility::CombinePath("UI/UIFx", rootPath);
}

float UIAnimValues::Number(std::string_view text, float defaultValue) {
    return StringUtility::ToValue<float>(text, defaultValue);
}

std::optional<int> UIAnimValues::Id(std::string_view text) {
    constexpr int NONE = INT32_MIN;
    // Two defaults tell a text that reads as one of them from one that does not read at all.
    const int value = StringUtility::ToValue<int>(text, NONE);
    // "abc" reads as NONE first and as 0 second, so it gives nothing; "-2147483648" reads as NONE
    // both times, so it is a real value.
    if (value != NONE || StringUtility::ToValue<int>(text, 0) == NONE) return value;
    return std::nullopt;
}

namespace {

// The numbers between the braces of "{a,b,...}", exactly `count` of them, or nothing.
template <int N>
std::optional<glm::vec<N, float>> Braced(std::string_view text) {
    constexpr std::string_view STRIPPED = " \t\"'\n\r";
    const size_t first = text.find_first_not_of(STRIPPED);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(STRIPPED) - first + 1);
    if (text.size() < 2 || text.front() != '{' || text.back() != '}') return std::nullopt;
    // For N = 3, "{1,2,3}" with quotes around it passes "1,2,3" on and gives (1, 2, 3), while
    // "{1,2}" has two parts and gives nothing.
    const std::vector<float> parts = StringUtility::SplitArray<float>(text.substr(1, text.size() - 2), 0.0f, ",");
    if (parts.size() != static_cast<size_t>(N)) return std::nullopt;
    glm::vec<N, float> value;
    for (int index = 0; index < N; ++index) value[index] = parts[static_cast<size_t>(index)];
    return value;
}

// Records read from JSON by their fields' names; errors name the file and the JSON pointer.
struct RecordFile final : FieldLoader {
    const AssetSource& source;
    std::vector<std::string> steps;

    explicit RecordFile(const AssetSource& source) : source(source) {}

    // Steps "a" and "b" give "<place>: /a/b"; with no steps entered the pointer is "/".
    std::string Where() const override {
        std::string pointer;
        for (const std::string& step : steps) pointer += "/" + step;
        return source.place + ": " + (pointer.empty() ? "/" : pointer);
    }
    Node* FindNode(std::string_view) const override { return nullptr; }
    AssetPtr LoadAsset(std::string_view bundle, std::string_view name) const override {
        return source.resolve(bundle, name);
    }
    // Runs at once, so the action can't count on fields that are loaded after it.
    void Defer(std::function<void()> action) override { action(); }
    void Enter(std::string_view step) override { steps.emplace_back(step); }
    void Leave() override { steps.pop_back(); }
};

const AssetKindRegistration uifx("uifx", [](const AssetSource& source) -> AssetPtr {
    auto data = std::make_shared<UIFxData>();
    // Declared outside the try so that the handler can still ask it for the position.
    RecordFile file(source);
    try {
        FieldCodec<UIFxData>::Load(Json::Parse(source.bytes), *data, file);
    } catch (const AssetError&) {
        // Goes on unchanged; other errors are turned into an AssetError that names the file and
        // position.
        throw;
    } catch (const Error& error) {
        throw AssetError(Format("{0}: {1}", file.Where(), error.what()));
    }
    return data;
});

}  // namespace

Vec3 UIAnimValues::Vector(std::string_view text, const Vec3& defaultValue) {
    return Braced<3>(text).value_or(defaultValue);
}

Color UIAnimValues::Colour(std::string_view text, const Color& defaultValue) {
    const auto value = Braced<4>(text);
    // The default replaces the whole colour, not single channels: "{1,0,0}" has three parts and
    // gives `defaultValue`.
    return value ? Color{value->x, value->y, value->z, value->w} : defaultValue;
}

}  // namespace stage
