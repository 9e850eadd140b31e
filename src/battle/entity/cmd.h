#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/entity/cobj.h"
#include "core/pool/obj_pool.h"
#include "platform/math/vector.h"
#include "platform/scene/object.h"
#include "platform/util/enum_names.h"

namespace stage {

class Actor;
class CastArgs;
class Entity;
class GObject;
class IDamageDbase;
class Transform;

/// The command types of the battle: how the entity rules and the battle presentation reach each other.
enum class CmdType : int {
    None = 0,
    CreateEntity = 1,
    CreateAvatar = 2,
    CreateActor = 3,
    CreateTrap = 4,
    OnHit = 5,
    PlayActionSet = 6,
    OnSkillAttack = 7,
    OnAmmoAttack = 8,
    OnBuffDmg = 9,
    PlaySkillMove = 10,
};
STAGE_ENUM_NAMES(CmdType, None, CreateEntity, CreateAvatar, CreateActor, CreateTrap, OnHit, PlayActionSet,
                 OnSkillAttack, OnAmmoAttack, OnBuffDmg, PlaySkillMove);

class Cmd;

/// The one handler of each command type, in a table per result type (void: no result); the tables are independent,
/// so a type registered in one is not found from another. Main thread only.
template <class TResult>
class CmdHandler {
public:
    using Handler = std::function<TResult(Cmd&)>;

    /// The first handler of a type stays; a second is refused with an error line.
    static void AddHandler(CmdType type, Handler handler);
    /// The handler's result; with none, an error line and the default result.
    static TResult Call(Cmd& cmd);

private:
    static std::unordered_map<int, Handler>& _Handlers();
};

/// A pooled command: take it with Get, fill it, execute it once. Execution runs the handler at once, then the
/// command resets itself and goes back to its pool; a handler may execute other commands. The issuer never touches a
/// command after executing it.
class Cmd : public IReusableObj {
public:
    template <class T>
    static T* Get() {
        T* cmd = ObjPool::Get<T>();
        cmd->Init();
        return cmd;
    }

    /// The command resets itself in Recycle instead.
    void OnReuse() override {}
    virtual CmdType type() const = 0;
    virtual void Init() {}

    void Execute() { Execute<void>(); }
    template <class TResult>
    TResult Execute() {
        OnPreExecute();
        if constexpr (std::is_void_v<TResult>) {
            CmdHandler<void>::Call(*this);
            _Finish();
        } else {
            TResult result = CmdHandler<TResult>::Call(*this);
            _Finish();
            return result;
        }
    }

    virtual void OnPreExecute() {}
    /// Resets the fields and gives the command back to its pool.
    virtual void Recycle() = 0;

protected:
    /// What follows the handler: Recycle, or for a shared instance only clearing its fields.
    virtual void _Finish() { Recycle(); }
};

/// Makes an entity from its creation record; the result is the entity or null.
class CreateEntityCmd : public Cmd {
public:
    /// Called by the registry with the entity once it is installed; may be empty.
    std::function<void(Entity*)> onCreateComplete;

    CObj* cobj() const { return _obj; }

    CmdType type() const override { return CmdType::CreateEntity; }
    /// A fresh creation record.
    void Init() override;
    /// A rid of 0 or less gets a new one from the record's type at this moment; the record's y is raised to the
    /// scene height.
    void OnPreExecute() override;
    void Recycle() override;

protected:
    /// Returns the creation record and clears the fields; the caller returns the command.
    void _RecycleFields();

    CObj* _obj = nullptr;
};

/// Nothing makes one; its type is the creation's.
class CreateAvatarCmd : public CreateEntityCmd {
public:
    void Recycle() override;
};

class CreateTrapCmd : public CreateEntityCmd {
public:
    /// The entity whose action or projectile made the trap.
    int srcRid = 0;
    int trapId = 0;

    CmdType type() const override { return CmdType::CreateTrap; }
    void Recycle() override;
};

class CreateActorCmd : public Cmd {
public:
    int rid = 0;
    int modelId = 0;
    std::string layerName;
    std::string aniName;
    Ref<Transform> parent;
    Vec3 pos{0};
    Vec3 dir{0};
    /// Radius, then height.
    std::vector<float> size;
    bool isSpriteAsset = false;
    std::string sortingLayer;
    int sortingOrder = 0;

    CmdType type() const override { return CmdType::CreateActor; }
    void Recycle() override;
};

class PlayActionSetCmd : public Cmd {
public:
    /// Taken by Init. The handler owns it: it hands it to the started set or returns it to the pool.
    CastArgs* castArgs = nullptr;

    CmdType type() const override { return CmdType::PlayActionSet; }
    void Init() override;
    /// Only drops the reference.
    void Recycle() override;
};

class OnSkillAttackCmd : public Cmd {
public:
    int rid = 0;
    int skillId = 0;
    int rangeId = 0;
    /// 1-based number of this hit within the action.
    int whatTimes = 1;
    int hitFxId = 0;
    /// 0 or less: no limit.
    int maxAttackNum = 0;
    bool isUseSelectType = false;

    CmdType type() const override { return CmdType::OnSkillAttack; }
    void Recycle() override;
};

/// One shared instance, filled and executed by every projectile's hit test and never recycled: its fields hold only
/// until the handler returns.
class OnAmmoAttackCmd : public Cmd {
public:
    int srcRid = 0;
    int skillId = 0;
    int addBuffId = 0;
    int ammoId = 0;
    int dmgId = 0;
    int maxNum = 0;
    float size = 0;
    Vec3 attackPos{0};
    Ref<GObject> ammoObj;
    std::function<void(Actor*)> OnHit;
    std::function<bool(Actor*)> OnHitCheck;

    CmdType type() const override { return CmdType::OnAmmoAttack; }
    void _Clear();
    void Recycle() override;

protected:
    void _Finish() override { _Clear(); }
};

/// One shared instance, filled and executed by every buff damage tick and never recycled.
class OnBuffDmgCmd : public Cmd {
public:
    int dmgId = 0;
    const IDamageDbase* dbase = nullptr;
    Entity* target = nullptr;

    CmdType type() const override { return CmdType::OnBuffDmg; }
    void _Clear();
    void Recycle() override;

protected:
    void _Finish() override { _Clear(); }
};

class PlaySkillMoveCmd : public Cmd {
public:
    int rid = 0;
    /// An EntityMoveDir.
    int moveType = 0;
    float minSpeed = 0;
    float maxSpeed = 0;
    float moveDis = 0;

    CmdType type() const override { return CmdType::PlaySkillMove; }
    /// Leaves the fields as they are.
    void Recycle() override;
};

extern template class CmdHandler<void>;
extern template class CmdHandler<Entity*>;
extern template class CmdHandler<Actor*>;
extern template class CmdHandler<bool>;

}  // namespace stage
