#pragma once

#include <vector>

#include "core/pool/obj_pool.h"

namespace stage {

/// What a tree asks of the entity it is evaluated for. Every answer and every action is the processor's: the nodes
/// hold no state of an entity, so one tree serves them all.
class IAIProcessor {
public:
    virtual ~IAIProcessor() = default;
    virtual bool IsHasEnemyInView() = 0;
    virtual bool IsCanMove() = 0;
    virtual bool FindSkillTarget() = 0;
    virtual bool TryCastSkill() = 0;
    virtual bool MoveForward() = 0;
    virtual bool StopMoveForward() = 0;
};

/// A node of a behaviour tree. Nodes come from the shared pool and are never given back. Misuse while a tree is
/// built is an error line, tagged with the node's kind, and changes nothing.
class AINode : public IReusableObj {
public:
    void OnReuse() override {}
    virtual void AddChild(AINode* node) = 0;
    virtual bool Process(IAIProcessor& processor) = 0;
};

/// The tree's root: one child, which a later AddChild replaces.
class AIRoot final : public AINode {
public:
    void AddChild(AINode* node) override { _aiRoot = node; }
    bool Process(IAIProcessor& processor) override { return _aiRoot && _aiRoot->Process(processor); }

private:
    AINode* _aiRoot = nullptr;
};

class CompositeNode : public AINode {
public:
    void AddChild(AINode* node) override;

protected:
    std::vector<AINode*> _children;
};

/// True at the first child that is true; the rest are not processed.
class SelectorNode final : public CompositeNode {
public:
    bool Process(IAIProcessor& processor) override;
};

/// False at the first child that is false; the rest are not processed.
class SequenceNode final : public CompositeNode {
public:
    bool Process(IAIProcessor& processor) override;
};

/// One child; a second is refused.
class DecoratorNode : public AINode {
public:
    void AddChild(AINode* node) override;

protected:
    AINode* _decoratedNode = nullptr;
};

class NotNode final : public DecoratorNode {
public:
    bool Process(IAIProcessor& processor) override { return !(_decoratedNode && _decoratedNode->Process(processor)); }
};

/// A leaf that asks.
class ConditionNode : public AINode {
public:
    void AddChild(AINode* node) override;
};

class IsCanMoveNode final : public ConditionNode {
public:
    bool Process(IAIProcessor& processor) override { return processor.IsCanMove(); }
};

class IsHasEnemyInView final : public ConditionNode {
public:
    bool Process(IAIProcessor& processor) override { return processor.IsHasEnemyInView(); }
};

/// A leaf that acts.
class ActionNode : public AINode {
public:
    void AddChild(AINode* node) override;
};

class FindSkillTargetNode final : public ActionNode {
public:
    bool Process(IAIProcessor& processor) override { return processor.FindSkillTarget(); }
};

class TryCastSkillNode final : public ActionNode {
public:
    bool Process(IAIProcessor& processor) override { return processor.TryCastSkill(); }
};

class MoveForwardNode final : public ActionNode {
public:
    bool Process(IAIProcessor& processor) override { return processor.MoveForward(); }
};

/// Stops the march and is true whatever that gave.
class StopForwardMoveNode final : public ActionNode {
public:
    bool Process(IAIProcessor& processor) override {
        processor.StopMoveForward();
        return true;
    }
};

}  // namespace stage
