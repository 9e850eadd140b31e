#include "services/multi_lang_mgr.h"

#include <functional>
#include <map>

#include "base/util/log.h"
#include "base/util/res_helper.h"
#include "config/shell_cfgs.h"
#include "core/text/ini_parser.h"
#include "platform/engine/device.h"
#include "platform/store/preferences_store.h"
#include "platform/util/immortal.h"

namespace stage {

namespace {

using TextReader = std::function<std::string(std::string_view txtId)>;

struct State {
    bool isInit = false;
    std::optional<int> devicesLanguage;
    LangType curLang = LangType::English;
    INIParser langSetting;
    INIParserEx resMapping;
    std::map<LangType, TextReader> textReader;
    const TextReader* currentTextReader = nullptr;
};

State& The() {
    return Immortal<State>();
}

std::string ReadText(std::string_view name) {
    std::optional<std::string> text;
    ResHelper::LoadTextBytes("", name)->GetText(text);
    return text.value_or("");
}

std::string_view Trim(std::string_view text, char c) {
    while (!text.empty() && text.front() == c) text.remove_prefix(1);
    while (!text.empty() && text.back() == c) text.remove_suffix(1);
    return text;
}

void LoadLangSetting(State& state) {
    state.langSetting.Parse("LangSetting", ReadText("Setting/Lang/cfg"));
    state.curLang = MultiLangMgr::GetCurLangType();
    ResMgr::SetLangType(state.curLang, MultiLangMgr::GetCurrentLangSuffix());
    ResMgr::SetResRelocateHook(&MultiLangMgr::GetRunTimeAsset);
    const std::string suffix = MultiLangMgr::GetCurrentLangSuffix();
    state.resMapping.Parse(ReadText("Setting/Lang/res" + std::string(Trim(suffix, '_')) + "mapping"));
    state.resMapping.InternValuesEx();
}

TextReader ColumnReader(CfgText TextCfg::*column) {
    return [column](std::string_view txtId) {
        const TextCfg* row = TextCfgMgr::GetById(txtId);
        return row ? std::string(row->*column) : std::string();
    };
}

}  // namespace

void MultiLangMgr::Init() {
    State& state = The();
    if (state.isInit) return;
    state.isInit = true;
    LoadLangSetting(state);
    state.textReader[LangType::Chinese] = ColumnReader(&TextCfg::desc_cn);
    state.textReader[LangType::English] = ColumnReader(&TextCfg::desc_en);
    // A language without a reader of its own reads English.
    const auto reader = state.textReader.find(state.curLang);
    state.currentTextReader =
        reader != state.textReader.end() ? &reader->second : &state.textReader.at(LangType::English);
}

LangType MultiLangMgr::GetCurLangType() {
    int stored = 0;
    try {
        stored = PreferencesStore::Default().GetInt("gameLang", 0);
    } catch (const StoreError& error) {
        Log::Warn<MultiLangMgr>("{0}", error.what());
    }
    if (stored > 0 && stored < static_cast<int>(LangType::Count)) return static_cast<LangType>(stored);
    return LangType::English;
}

LangType MultiLangMgr::GetCurrentLang() {
    return The().curLang;
}

std::string MultiLangMgr::GetCurrentLangSuffix() {
    return GetLangSuffix(The().curLang);
}

std::string MultiLangMgr::GetLangSuffix(LangType type) {
    const std::string_view name = NameOf(type);
    return name.empty() ? std::string() : The().langSetting.GetString(name, "suffix", "");
}

std::string_view MultiLangMgr::NameOf(LangType type) {
    return EnumName(type);
}

std::optional<std::string> MultiLangMgr::GetTextId(std::string_view txtId) {
    const TextReader* reader = The().currentTextReader;
    if (!reader) return std::nullopt;
    return (*reader)(txtId);
}

void MultiLangMgr::GetRunTimeAsset(std::string_view assetPath, std::string_view assetName, std::string& bName,
                                   std::string& rName) {
    if (assetPath.empty() || assetName.empty() || !The().resMapping.IsSectionExist(assetPath)) {
        bName = assetPath;
        rName = assetName;
        return;
    }
    bName = GetRuntimeResPath(assetPath, assetName);
    rName = GetRuntimeResName(assetPath, assetName);
}

std::string MultiLangMgr::GetRuntimeResPath(std::string_view resPath, std::string_view resName) {
    return The().resMapping.GetStringEx(resPath, resName, resPath);
}

std::string MultiLangMgr::GetRuntimeResName(std::string_view resPath, std::string_view resName) {
    return The().resMapping.GetString(resPath, resName, resName);
}

bool MultiLangMgr::IsAssetExist(std::string_view resPath, std::string_view resName) {
    return !The().resMapping.GetStringEx(resPath, resName, "").empty();
}

int MultiLangMgr::DevicesLanguage() {
    State& state = The();
    if (!state.devicesLanguage) state.devicesLanguage = static_cast<int>(Device::systemLanguage());
    return *state.devicesLanguage;
}

}  // namespace stage
