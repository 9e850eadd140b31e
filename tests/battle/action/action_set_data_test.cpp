/*
 * Feeds inline XML to ActionSetReader::ParseSkillActions and checks the registry it fills and the
 * errors it logs. A test parses through Read, then looks a set up through Set and its action order
 * through Kinds. Reads within one test add to the same registry, so a later text meets the set
 * names of an earlier one. Error expectations come after the parsing that causes them.
 */
#include "battle/action/action_set_data.h"

#include <gmock/gmock.h>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "support/console_test.h"

namespace stage {
namespace {

using testing::ElementsAre;

class ActionSetReaderTest : public ConsoleTest {
protected:
    // The name stands for the file in the log: a fault read under "First" in the set Empty is
    // reported as First->Empty.
    void Read(std::string_view name, std::string_view text) { ActionSetReader::ParseSkillActions(name, text, sets); }
    // Looks up with find, since operator[] would insert an empty entry and change sets.size(). The
    // registry keeps ownership of the returned set.
    const ActionSetData* Set(const std::string& name) const {
        const auto found = sets.find(name);
        return found == sets.end() ? nullptr : found->second.get();
    }
    // Needs a name that is in the registry, because the result of Set is dereferenced unchecked.
    std::vector<std::string> Kinds(const std::string& name) const {
        std::vector<std::string> kinds;
        for (const auto& action : Set(name)->actionDataList) kinds.push_back(action->nodeName);
        return kinds;
    }

    ActionSetRegistry sets;
};

TEST_F(ActionSetReaderTest, SetsAreReadWithTheirActionsInStartOrderAndTheirFlags) {
    Read("Skills", R"(<?xml version="1.0"?>
<skill_action>
  <action_set name="Slash" type="AST_ACT">
    <action type="AcSound" start_time="0.5" stop_when_cancel="True"/>
    <action type="AcAnimation" start_time="0"><property name="name" value="attack" ctype="string"/></action>
    <action type="AcAttack" start_time="0.5" create_when_canceled="1"/>
  </action_set>
  <action_set name="Glow" type="ast_act"><action type="AcActorFx" start_time="fast"/></action_set>
  <action_set name="Idle" type="AST_STATUS"/>
</skill_action>)");
    ASSERT_NE(Set("Slash"), nullptr);
    EXPECT_EQ(Set("Slash")->ASType(), ActionSetType::AST_ACT);
    EXPECT_TRUE(Set("Slash")->isBreak);
    EXPECT_EQ(Set("Slash")->timeScale(), 1);
    EXPECT_THAT(Kinds("Slash"), ElementsAre("AcAnimation", "AcSound", "AcAttack")) << "by start time, ties in order";
    // A reference to the live list, so the retiming further down is visible through it.
    const auto& actions = Set("Slash")->actionDataList;
    EXPECT_EQ(actions[0]->nodeType, ActionNodeType::AcAnimation);
    EXPECT_EQ(actions[0]->Get<std::string>("name", ""), "attack");
    EXPECT_FLOAT_EQ(actions[1]->runtimeStartTime, 0.5f);
    // "True" counts despite its capital, while the "1" of the attack does not.
    EXPECT_TRUE(actions[1]->stopWhenCancel);
    EXPECT_FALSE(actions[2]->createWhenCanceled) << "1 is not true";
    // The type is matched with its case: "ast_act" is not AST_ACT and the set ends up as a status
    // set. The unreadable start time "fast" becomes 0, and neither is logged.
    EXPECT_EQ(Set("Glow")->ASType(), ActionSetType::AST_STATUS);
    EXPECT_EQ(Set("Glow")->actionDataList[0]->startTime, 0);
    EXPECT_EQ(Set("Idle"), nullptr) << "a set without actions is left out";
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());

    Set("Slash");
    sets.at("Slash")->SetTimeScale(2);
    // The runtime start is the start time divided by the scale: 0.5 / 2 = 0.25.
    EXPECT_FLOAT_EQ(actions[1]->runtimeStartTime, 0.25f);
    sets.at("Slash")->SetTimeScale(0);
    EXPECT_EQ(Set("Slash")->timeScale(), 2) << "a scale not above 0 is refused";
}

// The type of the fallback passed to Get picks the store that is searched, so a property is found
// only when its ctype matches that type.
TEST_F(ActionSetReaderTest, PropertiesAreStoredUnderTheTypeThatTheirCtypeGives) {
    Read("Props", R"(<skill_action><action_set name="P" type="AST_ACT"><action type="AcShoot">
  <property name="times" value=" 3 " ctype="int"/>
  <property name="bad" value="3x" ctype="int"/>
  <property name="rate" value="1.5" ctype="float"/>
  <property name="loop" value=" TRUE " ctype="bool"/>
  <property name="ids" value=" 1,2, x " ctype="int_array"/>
  <property name="scales" value="0.5,2" ctype="float_array"/>
  <property name="names" value="a, b" ctype="string_array"/>
  <property name="offset" value="1, 2,3,4" ctype="vector3"/>
  <property name="short" value="1,2" ctype="vector3"/>
  <property name="tint" value="1 0 0 1" ctype="color"/>
  <property name="pale" value="1 0 0" ctype="color"/>
  <property name="skip" value="anything" ctype="@"/>
  <property name="odd" value="1" ctype="long"/>
</action></action_set></skill_action>)");
    const ActionData& action = *Set("P")->actionDataList.at(0);
    EXPECT_EQ(action.Get("times", 0), 3);
    EXPECT_EQ(action.Get("times", 7.f), 7.f) << "an int is not seen as a float";
    // An unreadable int is stored as 0, so the fallback of -1 does not show.
    EXPECT_EQ(action.Get("bad", -1), 0);
    EXPECT_FLOAT_EQ(action.Get("rate", 0.f), 1.5f);
    EXPECT_TRUE(action.Get("loop", false));
    // An unreadable element becomes 0 and keeps its place. Numbers are trimmed, whereas the string
    // array below keeps the blank in " b".
    EXPECT_THAT(action.Get("ids", std::vector<int>()), ElementsAre(1, 2, 0));
    EXPECT_THAT(action.Get("scales", std::vector<float>()), ElementsAre(0.5f, 2.f));
    EXPECT_THAT(action.Get("names", std::vector<std::string>()), ElementsAre("a", " b"));
    // A fourth number is dropped, but fewer than three make the vector unusable: it is logged, not
    // stored, and the fallback comes back.
    EXPECT_EQ(action.Get("offset", Vec3(0)), Vec3(1, 2, 3));
    EXPECT_EQ(action.Get("short", Vec3(9)), Vec3(9));
    EXPECT_EQ(action.Get("tint", Color{}), (Color{1, 0, 0, 1}));
    EXPECT_EQ(action.Get("pale", Color{0, 0, 1, 1}), (Color{0, 0, 1, 1}));
    ExpectErrors({"[ActionDataPropertyParser] Action Property Error:P->AcShoot-->name:short, value:1,2",
                  "[ActionDataPropertyParser] action property type is unknow：long"});
}

TEST_F(ActionSetReaderTest, FaultyFilesSetsAndActionsAreLoggedAndSkipped) {
    Read("First", R"(<skill_action><action_set name="Win" type="AST_ACT"><action type="AcSound"/></action_set>
<action_set name="Empty"><action/><action/></action_set></skill_action>)");
    // Three faults of different reach: a repeated name drops the whole later set, a missing name
    // drops its set, and an unknown action type drops just that action, leaving AcTrap in Odd.
    Read("Second", R"(<skill_action><action_set name="Win" type="AST_STATUS"><action type="AcTrap"/></action_set>
<action_set type="AST_ACT"><action type="AcTrap"/></action_set>
<action_set name="Odd"><action type="acsound"/><action type="AcTrap"/></action_set></skill_action>)");
    Read("Broken", "<skill_action><action_set name=\"Lost\"><action type=\"AcSound\"></skill_action>");
    // Well-formed XML under another root gives no sets and, like the blank text after it, has no
    // message in the list below.
    Read("Other", "<other><action_set name=\"Elsewhere\"><action type=\"AcSound\"/></action_set></other>");
    Read("Blank", "");
    EXPECT_EQ(Set("Win")->ASType(), ActionSetType::AST_ACT) << "the first of a name stays";
    // Empty does have action elements, though none usable, so it is kept with an empty list. Idle
    // in the first test has no elements at all and is left out.
    ASSERT_NE(Set("Empty"), nullptr) << "actions without a kind leave the set, with none";
    EXPECT_TRUE(Set("Empty")->actionDataList.empty());
    EXPECT_THAT(Kinds("Odd"), ElementsAre("AcTrap"));
    EXPECT_EQ(Set("Lost"), nullptr);
    EXPECT_EQ(Set("Elsewhere"), nullptr);
    // Win, Empty and Odd.
    EXPECT_EQ(sets.size(), 3u);
    ExpectErrors({"[ActionMgr] Action Node:First->Empty type is null！",
                  "[ActionMgr] Action Node:First->Empty type is null！", "ActionSet:Second-->Win name is repeat!",
                  "[ActionMgr] ActionSet file Second: a set without a name is skipped",
                  "[ActionMgr] Action Node:Second->Odd->acsound is parsing failed！",
                  "[ActionMgr] ActionSet file Broken is skipped: Broken: expected XML"});
}

}  // namespace
}  // namespace stage
