#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/util/i_flag_helper.h"
#include "core/pool/obj_pool.h"
#include "platform/math/vector.h"
#include "platform/scene/object.h"
#include "platform/util/format.h"

namespace stage {

class Asset;
class AudioClip;
class AudioSource;
class Node;
class Transform;
struct SoundCfg;

/// One audio source on its own node "audio" below the listener, set up for one clip. Pooled; never handed back.
/// Every operation does nothing once a script has destroyed the node.
class SoundAgent : public IReusableObj {
public:
    /// Takes an agent from the pool, with a new node below `listener` whose source does not play on its own.
    static SoundAgent* Create(std::string_view assetPath, std::string_view assetName, std::shared_ptr<AudioClip> clip,
                              Transform* listener);

    void Play();
    void Stop();
    void SetLoop(bool loop);
    void SetPriority(int priority);
    void SetEnable(bool enable);
    void SetVolume(float volume);
    bool isPlaying() const;
    /// The clip's length in milliseconds, rounded up.
    int length() const { return _length; }
    /// Moves the node back to the world origin.
    void ResetPlayPos();
    /// Sound is heard alike wherever it stands, so a position is only recorded on the instance.
    void SetPlayPos(const Vec3&) {}

    /// Null once the node is destroyed.
    AudioSource* audioSource() const;
    const std::string& assetPath() const { return _assetPath; }
    const std::string& assetName() const { return _assetName; }

    void OnReuse() override;

private:
    std::string _assetPath, _assetName;
    int _length = 0;
    std::shared_ptr<AudioClip> _clip;
    Ref<AudioSource> _audioSource;
    Ref<Transform> _sourceTrans;
};

/// One reusable play of a sound id. It keeps its instance id, and once loaded its agent, for the whole run.
class SoundFx : public IFlagHelper {
public:
    enum class SoundType { None = 0, Sound = 1, Music = 2 };

    static constexpr int FLAG_USED = 1;
    static constexpr int FLAG_LOADED = 2;
    static constexpr int FLAG_PLAYING = 3;
    static constexpr int FLAG_ASYNC = 4;
    static constexpr int FLAG_PLAY_POS = 5;
    static constexpr int FLAG_LOOP = 6;
    /// How often a finished sound is looked for once its clip's length has passed.
    static constexpr int END_CHECK_INTERVAL = 50;

    SoundFx(int index, int id, int soundId) : _index(index), _id(id), _soundId(soundId) { SetFlag(FLAG_USED); }
    SoundFx(const SoundFx&) = delete;
    SoundFx& operator=(const SoundFx&) = delete;

    /// Starts the agent; nothing when not loaded or already playing. A sound that does not loop is freed by the first
    /// end check after its length that finds the source stopped.
    void Play();
    /// Only while playing: stops and frees the instance.
    void Stop();

    float volume() const { return _volume; }
    /// Applies to the source at once while playing.
    void volume(float val);

    int index() const { return _index; }
    int uniqueId() const { return _id; }
    int soundId() const { return _soundId; }
    int priority() const { return _priority; }
    SoundType soundType() const { return _soundType; }
    /// The position of a positioned play, with the height 0.
    const Vec3& pos() const { return _pos; }
    SoundAgent* soundAgent() const { return _soundAgent; }

    bool isUsed() const { return IsSetFlag(FLAG_USED); }
    bool isLoaded() const { return IsSetFlag(FLAG_LOADED); }
    bool isPlaying() const { return IsSetFlag(FLAG_PLAYING); }
    bool isAsync() const { return IsSetFlag(FLAG_ASYNC); }
    bool isPlayPos() const { return IsSetFlag(FLAG_PLAY_POS); }
    bool isLoop() const { return IsSetFlag(FLAG_LOOP); }

private:
    friend class SoundMgr;

    void _CheckEnd();
    void _RemoveTimer();

    int _index;
    int _id;
    int _soundId;
    int _timerId = 0;
    int _priority = 128;
    float _volume = 0.5f;
    SoundType _soundType = SoundType::None;
    Vec3 _pos{};
    SoundAgent* _soundAgent = nullptr;
};

/// Plays sounds by their id in the sound table and hands out instance ids to stop them with. Instances are kept per
/// sound id and reused by that id only; clips stay loaded for the whole run. Effects play at the sound volume, and not
/// at all while it is 0 or less; music plays at the music volume. Main thread only.
class SoundMgr {
public:
    /// While one lives, a sound id that the table lacks is logged as asked for by the caller that it names, the
    /// pattern filled with the arguments as `Format` fills it ("the openAudio of the UI row {0}"); without one, by
    /// the Lua line that is running, if any. They nest; the innermost names the caller. The text is made only when
    /// it is read: the pattern and the strings among the arguments are viewed, so they must outlive the caller (a
    /// temporary string does not compile).
    class Caller {
    public:
        static constexpr size_t MAX_ARGS = 4;

        template <class... Args>
        explicit Caller(std::string_view pattern, Args&&... args) requires(
            sizeof...(Args) <= MAX_ARGS &&
            !(... || (std::is_same_v<std::remove_cvref_t<Args>, std::string> && !std::is_lvalue_reference_v<Args>)))
            : _pattern(pattern), _args(_Padded(FormatArg(args)...)), _count(sizeof...(Args)) {
            _Enter();
        }
        ~Caller();
        Caller(const Caller&) = delete;
        Caller& operator=(const Caller&) = delete;
        std::string text() const;

    private:
        template <class... Given>
        static std::array<FormatArg, MAX_ARGS> _Padded(Given&&... given) {
            return [&]<size_t... PAD>(std::index_sequence<PAD...>) {
                return std::array<FormatArg, MAX_ARGS>{std::forward<Given>(given)..., FormatArg(((void)PAD, false))...};
            }
            (std::make_index_sequence<MAX_ARGS - sizeof...(Given)>());
        }
        void _Enter();

        std::string_view _pattern;
        std::array<FormatArg, MAX_ARGS> _args;
        size_t _count;
        const Caller* _outer = nullptr;
    };

    using SoundType = SoundFx::SoundType;

    /// Makes the persistent node "Sounds" with the listener at the world origin, reads both volumes from the local
    /// store under the keys and defaults of the game-settings rows 1 (effects) and 2 (music), a missing row giving 1,
    /// and lets delayed-sound tweens play their clips. Until then both volumes are -1.
    static void Init();

    /// Returns the instance id, or -1 for an id of 0 or less, an id that the table lacks (logged) or an effect while
    /// effects are muted. A synchronous clip that cannot be loaded leaves the instance free: its id plays nothing.
    /// An asynchronous play waits for the clip, loaded once for all the plays of its sound id that wait for it.
    static int PlaySound(int soundId, bool isAsync);
    /// As PlaySound, recording the position with the height 0.
    static int PlaySoundAtPos(int soundId, const Vec3& pos, bool isAsync);
    /// Stops the instance, or frees it while it waits for its clip. An instance id outlives its play: once the instance
    /// has been reused, its id stops the later play. Unknown ids are ignored.
    static void StopSound(int uniqueId);
    /// For sounds started later; playing effects keep their volume.
    static void SetSoundVolume(float val);
    /// Applies at once to every music instance.
    static void SetMusicVolume(float val);

    static float soundVolume();
    static float musicVolume();
    /// The instance of that id; null when there is none.
    static SoundFx* GetSoundFx(int uniqueId);
    /// The node of the listener; null before Init.
    static Node* soundListener();

private:
    static int _Play(int soundId, const Vec3* pos, bool isAsync);
    static void _GiveAgent(SoundFx& fx, const SoundCfg& row, const std::shared_ptr<AudioClip>& clip);
    static void _OnClipLoaded(const std::shared_ptr<Asset>& asset, int soundId);
};

}  // namespace stage
