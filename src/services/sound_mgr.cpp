/*
 * Plays table sounds through reusable instances, each with an audio source of its own below one
 * listener node. _Play takes a free instance, fills it from the table row and either starts it at
 * once or leaves it waiting for its clip, which _OnClipLoaded then supplies. An instance is taken
 * while FLAG_USED is set; the end check, a stop or a failed load clears it. Instances, their ids
 * and the clips stay in the shared state, so a later play of the same sound id needs no new load.
 */
#include "services/sound_mgr.h"

#include <any>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/time/timer_heap.h"
#include "base/tween/tween_record.h"
#include "base/util/log.h"
#include "base/util/save_helper.h"
#include "config/shell_cfgs.h"
#include "core/res/res_mgr.h"
#include "core/text/id_utility.h"
#include "platform/audio/audio_source.h"
#include "platform/math/scalar.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "platform/util/immortal.h"
#include "services/lua_mgr.h"

namespace stage {
namespace {

constexpr int SOUND_VOLUME_ROW = 1;
constexpr int MUSIC_VOLUME_ROW = 2;

struct State {
    State() {
        _soundFxs.reserve(32);
        _id2Sounds.reserve(32);
        _audioClips.reserve(32);
    }

    // Stays below 0 until Init, and as _Play wants a volume above 0 for effects, none of them
    // plays before that.
    float _soundVolume = -1;
    float _musicVolume = -1;
    bool _isInited = false;
    Ref<Node> _soundListener;
    // Owned through pointers, so a growing list does not move an instance: _id2Sounds and the
    // running end checks hold its plain address.
    std::unordered_map<int, std::vector<std::unique_ptr<SoundFx>>> _soundFxs;
    std::unordered_map<int, SoundFx*> _id2Sounds;
    std::unordered_map<int, std::shared_ptr<AudioClip>> _audioClips;
    // Sound ids whose asynchronous load is still under way; an id in here is not loaded a second
    // time.
    std::unordered_set<int> _loadingSounds;
};

State& S() {
    return Immortal<State>();
}

/// The listener's node, made again should a script have destroyed it; null before Init.
Transform* ListenerTrans() {
    State& state = S();
    if (!state._isInited) return nullptr;
    if (!state._soundListener) {
        Node* node = Node::Create("Sounds");
        // Agents hang their nodes below this one, so it has to outlast the scene.
        node->SurviveSceneLoads();
        node->AddComponent<AudioListener>();
        state._soundListener = node;
    }
    return state._soundListener->transform();
}

/// Calls `ended` once the source has stopped, looking first after `delayMillisecond` and then every 50 ms; a source
/// that is gone has stopped. Returns the timer's id; the timer is removed before `ended` runs.
int AddEndCheck(int delayMillisecond, Ref<AudioSource> source, std::function<void()> ended) {
    // The callback needs the timer's id, which is known only once the timer has been added, so
    // both share a cell that is filled afterwards. For a clip of 2031 ms the source is looked at
    // after 2031 ms, then about 2081, 2131 and so on until it has stopped.
    auto timerId = std::make_shared<int>(0);
    *timerId = StaticTimerHeap::AddMillisecondTimer(delayMillisecond, SoundFx::END_CHECK_INTERVAL,
                                                    [timerId, source, ended = std::move(ended)] {
                                                        const AudioSource* playing = source.Get();
                                                        if (playing && playing->isPlaying()) return;
                                                        StaticTimerHeap::RemoveTimer(*timerId);
                                                        ended();
                                                    });
    return *timerId;
}

int LengthMillisecond(const AudioClip& clip) {
    // Rounded up, so that the first end check does not fall before the clip's end: 1.2501 s gives
    // 1251 ms.
    return CeilToInt(clip.length() * 1000);
}

/// A delayed-sound tween's completion: the clip once, at the position, on a node of its own that goes when it ends.
void PlayClipAt(const std::any& value, Vec3 position, float volume) {
    // The tween's value may hold a clip or a loaded asset; anything else, or an asset of another
    // type, plays nothing.
    std::shared_ptr<AudioClip> clip;
    if (const auto* held = std::any_cast<std::shared_ptr<AudioClip>>(&value)) {
        clip = *held;
    } else if (const auto* asset = std::any_cast<AssetPtr>(&value)) {
        clip = AssetCast<AudioClip>(*asset);
    }
    if (!clip) return;
    Node* node = Node::Create("One shot audio");
    node->transform()->SetPosition(position);
    auto* source = node->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    source->SetVolume(volume);
    source->Play();
    // Held weakly: this node is not kept across scene loads and may be gone before the check
    // fires.
    const Ref<Node> owner = node;
    AddEndCheck(LengthMillisecond(*clip), source, [owner] {
        if (Node* ended = owner.Get()) Destroy(ended);
    });
}

float ReadVolume(int rowId) {
    const GameSetCfg* row = GameSetCfgMgr::GetById(rowId);
    return row ? SaveHelper::GetFloat(row->field, row->defVal) : 1;
}

/// The first free instance of the sound id, taken, or a new one.
SoundFx& TakeSoundFx(int soundId) {
    State& state = S();
    // The first play of an id makes its list; later ones search it from the front, so low indices
    // are reused first.
    auto [list, made] = state._soundFxs.try_emplace(soundId);
    if (made) list->second.reserve(8);
    for (const auto& fx : list->second) {
        if (!fx->isUsed()) {
            fx->SetFlag(SoundFx::FLAG_USED);
            return *fx;
        }
    }
    // The index is the place in the list: with instances 0 and 1 both taken, the new one gets 2.
    // Its constructor already marks it used.
    const int index = static_cast<int>(list->second.size());
    SoundFx& fx = *list->second.emplace_back(std::make_unique<SoundFx>(index, IdUtility::GetUniqueId(), soundId));
    state._id2Sounds[fx.uniqueId()] = &fx;
    return fx;
}

}  // namespace

// SoundAgent

SoundAgent* SoundAgent::Create(std::string_view assetPath, std::string_view assetName, std::shared_ptr<AudioClip> clip,
                               Transform* listener) {
    auto* agent = ObjPool::Get<SoundAgent>();
    agent->_assetPath = assetPath;
    agent->_assetName = assetName;
    // Measured while the clip is still held here; it is moved into the agent further down.
    agent->_length = clip ? LengthMillisecond(*clip) : 0;
    Node* node = Node::Create("audio", listener ? listener->node() : nullptr);
    auto* source = node->GetOrAddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    agent->_clip = std::move(clip);
    agent->_audioSource = source;
    agent->_sourceTrans = node->transform();
    return agent;
}

AudioSource* SoundAgent::audioSource() const {
    return _audioSource.Get();
}

void SoundAgent::Play() {
    if (AudioSource* source = _audioSource.Get()) source->Play();
}
void SoundAgent::Stop() {
    if (AudioSource* source = _audioSource.Get()) source->Stop();
}
void SoundAgent::SetLoop(bool loop) {
    if (AudioSource* source = _audioSource.Get()) source->SetLoop(loop);
}
void SoundAgent::SetPriority(int priority) {
    if (AudioSource* source = _audioSource.Get()) source->SetPriority(priority);
}
void SoundAgent::SetEnable(bool enable) {
    if (AudioSource* source = _audioSource.Get()) source->SetEnabled(enable);
}
void SoundAgent::SetVolume(float volume) {
    if (AudioSource* source = _audioSource.Get()) source->SetVolume(volume);
}
bool SoundAgent::isPlaying() const {
    const AudioSource* source = _audioSource.Get();
    return source && source->isPlaying();
}
void SoundAgent::ResetPlayPos() {
    if (Transform* trans = _sourceTrans.Get()) trans->SetPosition(Vec3(0));
}

void SoundAgent::OnReuse() {
    // Lets go of the clip and the references but destroys no node. _GiveAgent hands an agent back
    // only when its source is already gone.
    _assetPath.clear();
    _assetName.clear();
    _length = 0;
    _clip.reset();
    _audioSource = nullptr;
    _sourceTrans = nullptr;
}

// SoundFx

void SoundFx::Play() {
    if (!isLoaded() || isPlaying()) return;
    SetFlag(FLAG_PLAYING);
    // Set again on every play, because _Play may have given the reused instance other values since
    // the last one.
    _soundAgent->SetLoop(isLoop());
    _soundAgent->SetPriority(_priority);
    _soundAgent->SetVolume(_volume);
    // The end check disabled the source after the previous play, so it is enabled before it
    // starts.
    _soundAgent->SetEnable(true);
    _soundAgent->Play();
    // A looping sound gets no end check and keeps its instance until Stop.
    if (!isLoop()) {
        _timerId = AddEndCheck(_soundAgent->length(), _soundAgent->audioSource(), [this] { _CheckEnd(); });
    }
}

void SoundFx::_CheckEnd() {
    // Reached from the end check, which has already removed its timer, so only the id is cleared.
    // If the node was destroyed, the agent calls do nothing but the instance is still freed.
    _soundAgent->SetEnable(false);
    _timerId = 0;
    RemoveFlag(FLAG_USED);
    RemoveFlag(FLAG_PLAYING);
    if (isPlayPos()) _soundAgent->ResetPlayPos();
}

void SoundFx::Stop() {
    if (!isPlaying()) return;
    _soundAgent->Stop();
    RemoveFlag(FLAG_PLAYING);
    // A check left running would go on watching the same source and call _CheckEnd for a later
    // play that is not its own.
    _RemoveTimer();
    RemoveFlag(FLAG_USED);
}

void SoundFx::_RemoveTimer() {
    StaticTimerHeap::RemoveTimer(_timerId);
    _timerId = 0;
}

void SoundFx::volume(float val) {
    // Kept even when idle or waiting for a clip: Play hands the stored value to the source.
    _volume = val;
    if (isPlaying()) _soundAgent->SetVolume(val);
}

// SoundMgr

void SoundMgr::_GiveAgent(SoundFx& fx, const SoundCfg& row, const std::shared_ptr<AudioClip>& clip) {
    // An agent is replaced only when its source was destroyed; an instance loaded for the first
    // time has none yet.
    if (fx.soundAgent()) {
        SoundAgent* old = fx.soundAgent();
        ObjPool::Reuse(old);
    }
    fx._soundAgent = SoundAgent::Create(row.assetPath, row.assetName, clip, ListenerTrans());
    fx.SetFlag(SoundFx::FLAG_LOADED);
}

void SoundMgr::_OnClipLoaded(const AssetPtr& asset, int soundId) {
    State& state = S();
    // Cleared whatever the outcome, so that after a failed load the next play tries again.
    state._loadingSounds.erase(soundId);
    const SoundCfg* row = SoundCfgMgr::TryGetById(soundId);
    auto clip = AssetCast<AudioClip>(asset);
    // Logs only an asset that did arrive but is of another type; one that is missing adds no line
    // here.
    if (asset && !clip && row) {
        Log::Err<SoundMgr>("Sound id {0}: the asset {1}:{2} is no audio clip", soundId, row->assetPath, row->assetName);
    }
    auto& list = state._soundFxs[soundId];
    if (!clip || !row) {
        for (const auto& fx : list) {
            // Used but not loaded means waiting for this clip. Freeing these lets later plays take
            // them again.
            if (fx->isUsed() && !fx->isLoaded()) fx->RemoveFlag(SoundFx::FLAG_USED);
        }
        return;
    }
    // A synchronous play may have cached a clip meanwhile: that one stays.
    const std::shared_ptr<AudioClip> cached = state._audioClips.try_emplace(soundId, clip).first->second;
    // Starts all the plays that were waiting: three asynchronous plays of one id cause one load
    // and three instances, and each gets its own agent on the same clip here. One stopped
    // meanwhile is no longer marked used and is passed over.
    for (size_t at = 0; at < list.size(); ++at) {
        SoundFx& fx = *list[at];
        if (!fx.isUsed() || fx.isLoaded()) continue;
        _GiveAgent(fx, *row, cached);
        fx.Play();
    }
}

void SoundMgr::Init() {
    State& state = S();
    // Set first, since ListenerTrans returns null as long as it is false.
    state._isInited = true;
    ListenerTrans();
    state._soundVolume = ReadVolume(SOUND_VOLUME_ROW);
    state._musicVolume = ReadVolume(MUSIC_VOLUME_ROW);
    KnDescr::playClipAt = PlayClipAt;
}

namespace {

// Head of a chain of living callers, linked outwards through _outer.
const SoundMgr::Caller* innermostCaller = nullptr;

// ", asked for by ..." naming who played the id, or nothing when nobody can be named.
std::string AskedBy() {
    // A named caller wins over the Lua line. With the pattern "the openAudio of the UI row {0}"
    // and 5, an unknown id 99 logs "Sound id is error:99, asked for by the openAudio of the UI row
    // 5".
    if (innermostCaller) return ", asked for by " + innermostCaller->text();
    const std::string place = LuaMgr::CallerPlace();
    return place.empty() ? std::string() : ", asked for at " + place;
}

}  // namespace

void SoundMgr::Caller::_Enter() {
    _outer = innermostCaller;
    innermostCaller = this;
}

std::string SoundMgr::Caller::text() const {
    // Passes only the arguments really given; the rest of the array is padding.
    return FormatList(_pattern, std::span<const FormatArg>(_args.data(), _count));
}

SoundMgr::Caller::~Caller() {
    // Puts the enclosing caller back, which is right only if callers end in the reverse order of
    // their making, as local variables do.
    innermostCaller = _outer;
}

int SoundMgr::_Play(int soundId, const Vec3* pos, bool isAsync) {
    if (soundId <= 0) return -1;
    const SoundCfg* row = SoundCfgMgr::TryGetById(soundId);
    if (!row) {
        Log::Err<SoundMgr>("Sound id is error:{0}{1}", soundId, AskedBy());
        return -1;
    }
    State& state = S();
    // Written as a negation so that NaN is refused too, along with 0 and the -1 from before Init.
    // Music is let through at any volume.
    if (!row->isMusic && !(state._soundVolume > 0)) return -1;

    // From here the instance is taken, so a way out that plays nothing must free it, unless it
    // waits for a clip. The fields below are all rewritten, as they may hold an earlier play's
    // values.
    SoundFx& fx = TakeSoundFx(soundId);
    fx.SetFlag(SoundFx::FLAG_ASYNC, isAsync);
    fx.SetFlag(SoundFx::FLAG_PLAY_POS, pos != nullptr);
    // A play at (3, 5, 7) is recorded as (3, 0, 7).
    if (pos) fx._pos = Vec3(pos->x, 0, pos->z);
    fx._priority = row->priority;
    fx.SetFlag(SoundFx::FLAG_LOOP, row->isLoop);
    fx._soundType = row->isMusic ? SoundType::Music : SoundType::Sound;
    fx._volume = row->isMusic ? state._musicVolume : state._soundVolume;
    const int uniqueId = fx.uniqueId();

    if (fx.isLoaded()) {
        // A script may have destroyed the node of its source: it gets a new one for the cached clip.
        if (!fx.soundAgent()->audioSource()) _GiveAgent(fx, *row, state._audioClips[soundId]);
        fx.Play();
        return uniqueId;
    }
    std::shared_ptr<AudioClip> clip;
    if (auto cached = state._audioClips.find(soundId); cached != state._audioClips.end()) {
        clip = cached->second;
    } else if (isAsync) {
        // insert reports true only for the first waiting play, which starts the load; later ones
        // just join the wait.
        if (state._loadingSounds.insert(soundId).second) {
            ResMgr::LoadAssetAsync(row->assetPath, row->assetName, &SoundMgr::_OnClipLoaded, soundId);
        }
        // The id is returned though nothing sounds yet, so that StopSound can cancel the wait.
        return uniqueId;
    } else {
        ResMgr::LoadAsset(row->assetPath, row->assetName)->GetAsset(clip);
        if (!clip) {
            fx.RemoveFlag(SoundFx::FLAG_USED);
            return uniqueId;
        }
        // Cached so that other instances of this sound id skip the load, and so that a pending
        // asynchronous load, when it ends, uses this clip.
        state._audioClips[soundId] = clip;
    }
    _GiveAgent(fx, *row, clip);
    fx.Play();
    return uniqueId;
}

int SoundMgr::PlaySound(int soundId, bool isAsync) {
    return _Play(soundId, nullptr, isAsync);
}

int SoundMgr::PlaySoundAtPos(int soundId, const Vec3& pos, bool isAsync) {
    return _Play(soundId, &pos, isAsync);
}

void SoundMgr::StopSound(int uniqueId) {
    SoundFx* fx = GetSoundFx(uniqueId);
    if (!fx) return;
    // Still waiting for its clip: freed, so that it does not start when the clip arrives.
    if (fx->isUsed() && !fx->isLoaded()) {
        fx->RemoveFlag(SoundFx::FLAG_USED);
        return;
    }
    fx->Stop();
}

void SoundMgr::SetSoundVolume(float val) {
    // _Play copies the volume into the instance, so an effect still waiting for its clip starts at
    // the old value.
    S()._soundVolume = val;
}

void SoundMgr::SetMusicVolume(float val) {
    S()._musicVolume = val;
    for (auto& [soundId, list] : S()._soundFxs) {
        for (const auto& fx : list) {
            // Idle and waiting instances are included; for those only the stored value changes.
            if (fx->soundType() == SoundType::Music) fx->volume(val);
        }
    }
}

float SoundMgr::soundVolume() {
    return S()._soundVolume;
}
float SoundMgr::musicVolume() {
    return S()._musicVolume;
}

SoundFx* SoundMgr::GetSoundFx(int uniqueId) {
    auto& sounds = S()._id2Sounds;
    // Ids are not removed when a play ends, so the instance found may be idle or in a later play.
    const auto found = sounds.find(uniqueId);
    return found == sounds.end() ? nullptr : found->second;
}

Node* SoundMgr::soundListener() {
    // Does not make the node again as ListenerTrans does: null after a script destroyed it, until
    // the next agent is created.
    return S()._soundListener.Get();
}

}  // namespace stage
