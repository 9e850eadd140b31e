/*
 * Evaluates a behaviour tree depth first and refuses children that a node kind cannot hold.
 * Children run in the order they were added, which makes that order the priority within a
 * selector.
 */
#include "battle/ai/ai_node.h"

#include "base/util/log.h"

namespace stage {

void CompositeNode::AddChild(AINode* node) {
    if (!node) {
        Log::Err<CompositeNode>("aNode is null");
        return;
    }
    _children.push_back(node);
}

bool SelectorNode::Process(IAIProcessor& processor) {
    for (AINode* child : _children) {
        if (child->Process(processor)) return true;
    }
    return false;
}

bool SequenceNode::Process(IAIProcessor& processor) {
    for (AINode* child : _children) {
        if (!child->Process(processor)) return false;
    }
    // Reached without children too: an empty sequence is true, while an empty selector is false.
    return true;
}

void DecoratorNode::AddChild(AINode* node) {
    if (_decoratedNode) {
        Log::Err<DecoratorNode>("装饰节点不应该拥有多于一个子节点");
        return;
    }
    _decoratedNode = node;
}

void ConditionNode::AddChild(AINode* /*node*/) {
    Log::Err<ConditionNode>("条件节点作为叶子节点，不应该拥有子节点");
}

void ActionNode::AddChild(AINode* /*node*/) {
    Log::Err<ActionNode>("行为节点作为叶子节点，不应该拥有子节点");
}

}  // namespace stage
