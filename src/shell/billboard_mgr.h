#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/lua/lua.h"
#include "platform/scene/component.h"

namespace stage {

class Transform;

/// One world-space sign with named children.
class IBillboard {
public:
    virtual ~IBillboard() = default;
    /// The child at that path below the sign, or null.
    virtual Transform* FindChild(const std::string& name) = 0;
    /// Nothing for a child the sign does not have.
    virtual void SetElementActive(const std::string& name, bool active) = 0;
    /// One play per effect id: a second play of a playing id restarts it.
    virtual void PlayEffect(int fxId) = 0;
    virtual void StopEffect(int fxId) = 0;
};

/// A sign placed in a scene or template: it takes the next id when it wakes and gives its place up when destroyed.
/// Its effects are scene effects under its node.
class Billboard final : public Component, public IBillboard {
public:
    /// Its index among the signs; -1 before it wakes.
    int id() const { return _id; }

    Transform* FindChild(const std::string& name) override;
    void SetElementActive(const std::string& name, bool active) override;
    void PlayEffect(int fxId) override;
    void StopEffect(int fxId) override;

    void Awake() override;
    void OnDestroy() override;

    static constexpr auto FIELDS = std::tuple{};

private:
    int _id = -1;
    /// Effect id to the unique id of its play.
    std::unordered_map<int, int> _effects;
};

/// The signs by id, each id an index in the list. The operations log an error for an id outside the list (or of a
/// sign that has gone) and for a missing child. Main thread only.
class BillboardMgr {
public:
    /// The new sign's id. A destroyed sign leaves its place empty, so later ids do not move.
    static int Register(IBillboard* billboard);
    static void Unregister(int id);
    static int count();

    static void SetElementActive(int id, const std::string& uiName, bool active);
    static void SetElementText(int id, const std::string& uiName, const std::string& text);
    /// Runs the fill bar of the child from `startTime` to `endTime` (server seconds), adding the fill widget when
    /// missing; `onComplete` is called at the end.
    static void BeginAutoFillMount(int id, const std::string& uiName, int startTime, int endTime, bool isReverse,
                                   LuaFunction onComplete);
    /// Stops the fill bar of the child, adding the fill widget when missing.
    static void StopAutoFillMount(int id, const std::string& uiName);
    /// `endTime` is a server second; the countdown ends at that moment on the client clock, shown in seconds.
    static void BeginAutoCoundown(int id, const std::string& uiName, int endTime, const std::string& format);
    static void PlayEffect(int id, int fxId);
    static void StopEffect(int id, int fxId);
};

}  // namespace stage
