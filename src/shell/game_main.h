#pragma once

#include "core/util/singleton.h"
#include "shell/game_initer.h"

namespace stage {

/// The client's entry object, on the persistent node "GameMain". Its creation starts the start-up; once that has
/// succeeded, WakeUp switches on the per-frame order, and the node handles pause, resume, quit and logout. Each of the
/// three callbacks runs its list under one guard: an exception is logged and skips the rest of that list for the
/// frame. Main thread only.
class GameMain : public SingletonBehaviour<GameMain> {
public:
    static constexpr int EventPauseGame = 5301, EventResumeGame = 5302, EventPauseChanged = 5303, EventQuitGame = 5307,
                         EventLogoutGame = 5152;

    /// The engine's call once the first scene has loaded: makes the node, whose creation runs the first start-up
    /// step at once, and switches the per-frame work off until WakeUp.
    static void Entrance();
    static bool isGameLaunched() { return _isGameLaunched; }

    bool isPause() const { return _isPause; }
    /// A change raises 5303 with the new value.
    void isPause(bool pause);

    /// Called once by a successful start-up.
    void WakeUp();
    void Sleep() { SetEnabled(false); }
    /// Ends the application; a failed start-up asks for exit status 1.
    static void Quit(int exitStatus = 0);
    /// Adds a component to the "GameMain" node.
    template <class T>
    static T* AddComponent() {
        return Instance()->node()->template AddComponent<T>();
    }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationQuit() override;

private:
    void _OnPauseGame();
    void _OnResumeGame();
    void _OnQuitGame();
    void _OnLogoutGame(const int& type);
    /// Runs `work`, logging an exception under the callback's label.
    template <class Work>
    void _Guard(const char* label, Work&& work);

    static inline bool _isGameLaunched = false;
    bool _isPause = false;
    GameIniter _initer;
};

}  // namespace stage
