/*
 * Checks the raising and changing of events through EventMgr, from native code and from Lua:
 * handler order, changes asked for during a raise, refused repeats, argument types and rejected
 * Lua calls. Native handlers write to `calls` and Lua handlers to the global table `seen`, so the
 * two lists show who ran and in what order. Logged errors and warnings are compared too, since a
 * handler that fails or is repeated shows up there and not as an exception. The Lua scripts use
 * the literals 7001 and 7002 for `EV` and `OTHER`.
 */
#include "base/event/event_mgr.h"

#include <gmock/gmock.h>

#include "platform/lua/lua_bindings.h"
#include "platform/lua/lua_test.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::vector<std::string> calls;

// A native handler whose methods say who was called.
struct Probe {
    std::string name;
    std::function<void()> during;  // runs inside OnEvent, after it is recorded

    void OnEvent() {
        calls.push_back(name);
        // Runs a copy, so that the function stays alive even when the handler assigns a new one to
        // `during`.
        if (auto run = during) run();
    }
    void OnInt(const int& value) { calls.push_back(name + ":" + std::to_string(value)); }
    void OnFloat(const float& value) { calls.push_back(name + ":" + std::to_string(value)); }
    void OnText(const std::string& value) { calls.push_back(name + ":" + value); }
    void Fail() { throw Error("broken handler"); }

    // Builds a new callback at each call; tests can still unregister with it, because EventMgr
    // compares callbacks by object and method and not by identity.
    EventCallback<> Handler() { return EventCallback<>::Of<&Probe::OnEvent>(this); }
};

constexpr int EV = 7001;
constexpr int OTHER = 7002;

class EventMgrTest : public LuaTest {
protected:
    EventMgrTest() {
        calls.clear();
        LuaBindings::OpenAll(lua);
        Run("seen = {}");
    }
    std::vector<std::string> Seen() { return Eval<std::vector<std::string>>("seen"); }

    Probe a{"A"}, b{"B"}, c{"C"};
};

TEST_F(EventMgrTest, HandlersRunInRegistrationOrderAndAFailureStopsNoOther) {
    Probe failing{"F"};
    EventMgr::Register(EV, a.Handler());
    EventMgr::Register(EV, EventCallback<>::Of<&Probe::Fail>(&failing));
    EventMgr::Register(EV, b.Handler());
    EventMgr::Notify(EV);
    EventMgr::Notify(OTHER);  // no handlers: nothing
    EXPECT_THAT(calls, ElementsAre("A", "B"));
    ExpectErrors({"[EventMgr] Failed to notify event[7001], handler:Class:Probe Method:Fail, Error:broken handler"});
}

TEST_F(EventMgrTest, ChangesDuringARaiseWaitForTheOutermostRaiseToEnd) {
    // A registers C and unregisters B (which comes later); a nested raise of the id sees neither change.
    bool nested = false;
    // The outer raise records A and starts the nested one, where A runs again while `nested` stops
    // a third level. B is already unregistered and C still queued in both, which gives A, A; with
    // `during` gone the next raise gives A, C.
    a.during = [&] {
        EventMgr::Register(EV, c.Handler());
        EventMgr::UnRegister(EV, b.Handler());
        if (!std::exchange(nested, true)) EventMgr::Notify(EV);
    };
    EventMgr::Register(EV, a.Handler());
    EventMgr::Register(EV, b.Handler());
    EventMgr::Notify(EV);
    EXPECT_THAT(calls, ElementsAre("A", "A"));  // B is marked; C waits

    calls.clear();
    a.during = nullptr;
    EventMgr::Notify(EV);
    EXPECT_THAT(calls, ElementsAre("A", "C"));
}

TEST_F(EventMgrTest, QueuedChangesApplyInTheOrderAsked) {
    // `inRaise` holds the calls of the raise that makes the changes, `after` those of a second
    // raise once the queue has been applied.
    struct Case {
        const char* name;
        std::function<void()> during;
        std::vector<std::string> inRaise, after;
        int warnings;
    };
    const std::vector<Case> cases = {
        // Registering a new handler and then unregistering it: the key finds nothing stored, so it is dropped.
        {"register, unregister new",
         [&] {
             EventMgr::Register(EV, c.Handler());
             EventMgr::UnRegister(EV, c.Handler());
         },
         {"A", "B"},
         {"A", "B", "C"},
         0},
        // Unregistering a stored handler and registering it again: skipped now, then moved to the end.
        {"unregister, register stored",
         [&] {
             EventMgr::UnRegister(EV, b.Handler());
             EventMgr::Register(EV, b.Handler());
         },
         {"A"},
         {"A", "B"},
         0},
        // Registering a stored handler and then unregistering it: refused with a warning, then removed.
        {"register, unregister stored",
         [&] {
             // B is missing from both lists: unregistering marks it at once, so the rest of this
             // raise already skips it.
             EventMgr::Register(EV, b.Handler());
             EventMgr::UnRegister(EV, b.Handler());
         },
         {"A"},
         {"A"},
         1},
        // UnRegisterId and UnRegisterAll let the rest of the raise run.
        {"unregister id", [] { EventMgr::UnRegisterId(EV); }, {"A", "B"}, {}, 0},
        {"unregister all", [] { EventMgr::UnRegisterAll(); }, {"A", "B"}, {}, 0},
        // A change asked inside a nested raise of another id waits for the outermost raise.
        {"nested other id",
         [&] {
             // Although OTHER is not yet being raised, the outer raise of EV holds the
             // registration back, so C does not run between A and B.
             EventMgr::Register(OTHER, EventCallback<>::Of<&Probe::OnEvent>(&c));
             EventMgr::Notify(OTHER);
         },
         {"A", "B"},
         {"A", "B"},
         0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Drops the handlers of the case before, which would otherwise be refused as repeats or
        // run along.
        EventMgr::UnRegisterAll();
        calls.clear();
        bool once = false;
        // The changes are made in the first raise alone, so that the second shows their result
        // undisturbed.
        a.during = [&] {
            if (!std::exchange(once, true)) test.during();
        };
        EventMgr::Register(EV, a.Handler());
        EventMgr::Register(EV, b.Handler());
        EventMgr::Notify(EV);
        EXPECT_EQ(calls, test.inRaise);
        EXPECT_EQ(TakeWarnings().size(), static_cast<size_t>(test.warnings));
        calls.clear();
        EventMgr::Notify(EV);
        EXPECT_EQ(calls, test.after);
    }
}

TEST_F(EventMgrTest, EqualHandlersAreRefusedOncePerId) {
    EventMgr::Register(EV, a.Handler());
    EventMgr::Register(EV, a.Handler());
    EXPECT_THAT(TakeWarnings(), ElementsAre("[EventMgr] Repeat register event 7001, handler:Class:Probe "
                                            "Method:OnEvent"));
    // Repeats are judged within one id, and the object counts as well as the method: neither of
    // these two is a repeat.
    EventMgr::Register(OTHER, a.Handler());
    EventMgr::Register(EV, b.Handler());  // the same method on another object
    EXPECT_THAT(TakeWarnings(), IsEmpty());
    EventMgr::Notify(EV);
    EventMgr::Notify(OTHER);
    EXPECT_THAT(calls, ElementsAre("A", "B", "A"));
    EventMgr::UnRegister(EV, a.Handler());
    EventMgr::UnRegister(EV, c.Handler());  // not registered: nothing
    calls.clear();
    EventMgr::Notify(EV);
    EXPECT_THAT(calls, ElementsAre("B"));
}

TEST_F(EventMgrTest, TypedRaisesReachHandlersOfTheirShapeAndFailOthers) {
    // Registered for one int, so the raise of 5 reaches it and the raise of 1 and 2 does not.
    EventMgr::Register(EV, EventCallback<int>::Of<&Probe::OnInt>(&a));
    EventMgr::Register(EV, b.Handler());
    // Lua handlers get the id and then whatever values were raised, after the self table if there
    // is one, so they fit both raises.
    Run(R"(
        local owner = {name = "owner"}
        EventMgr.Register(7001, function(...) table.insert(seen, table.concat({...}, ",")) end)
        EventMgr.Register(7001, owner, function(self, ...) table.insert(seen, self.name .. ":" .. table.concat({...}, ",")) end)
    )");
    EventMgr::Notify(EV, 5);
    EventMgr::Notify(EV, 1, 2);
    EXPECT_THAT(calls, ElementsAre("A:5"));
    EXPECT_THAT(Seen(), ElementsAre("7001,5", "owner:7001,5", "7001,1,2", "owner:7001,1,2"));
    // The raise of 5 fails OnEvent, which takes nothing; the raise of 1 and 2 fails OnInt and then
    // OnEvent, in registration order.
    ExpectErrors({"handler:Class:Probe Method:OnEvent, InvalidCastError",
                  "handler:Class:Probe Method:OnInt, "
                  "InvalidCastError",
                  "handler:Class:Probe Method:OnEvent, InvalidCastError"});
}

TEST_F(EventMgrTest, LuaRaisesWithTheValuesOwnType) {
    EventMgr::Register(EV, EventCallback<int>::Of<&Probe::OnInt>(&a));
    EventMgr::Register(OTHER, EventCallback<float>::Of<&Probe::OnFloat>(&b));
    EventMgr::Register(7003, EventCallback<std::string>::Of<&Probe::OnText>(&c));
    Run(R"(
        for _, id in ipairs({7001, 7002, 7003, 7004}) do
            EventMgr.Register(id, function(id, v) table.insert(seen, id .. "=" .. type(v) .. ":" .. tostring(v)) end)
        end
        EventMgr.NotifyFromLua(7001, 2.7)
        EventMgr.NotifyFromLua(7002, -2.7)
        EventMgr.NotifyFromLua(7003, "hi")
        EventMgr.NotifyFromLua(7004, true)
        EventMgr.NotifyFromLua(7004, {})
        EventMgr.NotifyFromLua(7004)
    )");
    // A number from Lua is raised here as an int, cut toward zero: 2.7 gives 2 and -2.7 gives -2,
    // not -3. That is why the float handler of 7002 records nothing and fails with a cast error.
    EXPECT_THAT(calls, ElementsAre("A:2", "C:hi"));
    const auto seen = Seen();
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0], "7001=number:2");
    EXPECT_EQ(seen[1], "7002=number:-2");
    EXPECT_EQ(seen[2], "7003=string:hi");
    EXPECT_EQ(seen[3], "7004=boolean:true");
    EXPECT_THAT(seen[4], HasSubstr("7004=table:"));
    EXPECT_EQ(seen[5], "7004=nil:nil");
    ExpectErrors({"Method:OnFloat, InvalidCastError"});
}

TEST_F(EventMgrTest, TwoNumbersFromLuaRaiseNothingAndFailOnlyWhereNativeTypesWereRecorded) {
    Run("EventMgr.Register(7001, function() table.insert(seen, 'lua') end)");
    Run("EventMgr.NotifyFromLua(7001, 1, 2)");  // Lua handlers only: silently nothing
    EXPECT_THAT(TakeErrors(), IsEmpty());

    // The first native registration records the types; they outlive UnRegisterId and UnRegisterAll.
    EventMgr::Register(EV, EventCallback<int>::Of<&Probe::OnInt>(&a));
    EventMgr::Register(EV, b.Handler());  // does not change them
    // One type, int, is recorded and two numbers arrive, so the lookup runs out of range and is
    // logged.
    Run("EventMgr.NotifyFromLua(7001, 1, 2)");
    ExpectErrors({"[EventMgr] Failed to notify event[7001, e:out_of_range:"});
    EventMgr::UnRegisterAll();
    Run("EventMgr.NotifyFromLua(7001, 1, 2)");
    ExpectErrors({"Failed to notify event[7001, e:"});

    // A new registration does not record its own, and removing the last handler with UnRegister drops them.
    EventMgr::Register(EV, b.Handler());
    EventMgr::Register(EV, EventCallback<int>::Of<&Probe::OnInt>(&a));
    // Taking away the int handler leaves b registered, so the recorded types stay and the raise
    // still fails; taking away b as well ends that.
    EventMgr::UnRegister(EV, EventCallback<int>::Of<&Probe::OnInt>(&a));
    Run("EventMgr.NotifyFromLua(7001, 1, 2)");
    ExpectErrors({"Failed to notify event[7001, e:"});
    EventMgr::UnRegister(EV, b.Handler());
    Run("EventMgr.NotifyFromLua(7001, 1, 2)");
    EXPECT_THAT(TakeErrors(), IsEmpty());
    // No handler ran in the whole test, the Lua one from the first line included: two numbers
    // raise nothing, with or without an error.
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_THAT(Seen(), IsEmpty());
}

TEST_F(EventMgrTest, LuaHandlersAreTheirFunctionWhateverTheSelfTable) {
    // The second registration is refused although its self table differs, so the first raise
    // records "first" alone; unregistering takes the function without a table.
    Run(R"(
        local function handler(self, id) table.insert(seen, self.name) end
        EventMgr.Register(7001, {name = "first"}, handler)
        EventMgr.Register(7001, {name = "second"}, handler)
        EventMgr.Notify(7001)
        EventMgr.UnRegister(7001, handler)
        EventMgr.Notify(7001)
        EventMgr.Register(7001, function() error("lua says no") end)
        EventMgr.Notify(7001)
    )");
    EXPECT_THAT(Seen(), ElementsAre("first"));
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("Repeat register event 7001, handler:LuaObj:table:")));
    ExpectErrors({"handler:EventMgr._EventHandler, LuaError:"});
}

TEST_F(EventMgrTest, LuaRegistersCppCallbacksAndAFunctionUnregistersItselfDuringTheRaise) {
    const std::function<void()> callback = [] { calls.push_back("host"); };
    SetGlobal("hostCallback", callback);
    // In the first raise hostCallback runs, then `once` records itself, unregisters and raises
    // again, which runs hostCallback a second time. The last raise finds neither.
    Run(R"(
        EventMgr.Register(7001, hostCallback)
        EventMgr.Register(7001, hostCallback)
        local function once(id)
            table.insert(seen, "once")
            EventMgr.UnRegister(7001, once)
            EventMgr.Notify(7001)
        end
        EventMgr.Register(7001, once)
        EventMgr.Notify(7001)
        EventMgr.UnRegister(7001, hostCallback)
        EventMgr.Notify(7001)
    )");
    EXPECT_THAT(calls, ElementsAre("host", "host"));  // the nested raise skips "once"
    EXPECT_THAT(Seen(), ElementsAre("once"));
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("handler:Class:LuaHostCallback Method:Invoke")));
}

// Applying the queue logs a repeated registration through the self table's text, which may raise an event whose
// handler queues more: the queue is taken before it is applied, and what comes meanwhile is applied after it.
TEST_F(EventMgrTest, ATextThatRaisesWhileTheQueueIsAppliedQueuesBehindIt) {
    // The raise of 7001 queues a repeat of `handler`; its warning asks for the self table's text,
    // which raises 7002, whose handler asks for another repeat. Texts 1 to 3 raise and text 4 does
    // not, so there are four warnings and three "7002". The limit is what ends the chain.
    Run(R"(
        local raises = 0
        local self = setmetatable({}, {__tostring = function()
            raises = raises + 1
            if raises <= 3 then EventMgr.Notify(7002) end
            return "hostile" .. raises
        end})
        local function handler() table.insert(seen, "handler") end
        EventMgr.Register(7002, function() EventMgr.Register(7001, self, handler) table.insert(seen, "7002") end)
        EventMgr.Register(7001, self, handler)
        EventMgr.Register(7001, function() EventMgr.Register(7001, self, handler) end)
        EventMgr.Notify(7001)
        EventMgr.UnRegister(7001, handler)
        EventMgr.Notify(7001)
    )");
    // `handler` appears once: after UnRegister, the second raise of 7001 registers it anew, but
    // that waits until the raise is over.
    EXPECT_THAT(Seen(), ElementsAre("handler", "7002", "7002", "7002"));
    EXPECT_EQ(TakeWarnings().size(), 4u);
}

TEST_F(EventMgrTest, LuaCallsWithArgumentsThatNoFormTakesAreErrors) {
    // With three values the call fits no form; with two, both must be numbers, so the string below
    // is reported by its position.
    EXPECT_THAT(ErrorOf("EventMgr.NotifyFromLua(1, 2, 3, 4)"),
                HasSubstr("invalid arguments to method: EventMgr.NotifyFromLua"));
    EXPECT_THAT(ErrorOf("EventMgr.NotifyFromLua(1, 'a', 2)"), HasSubstr("bad argument #2"));
    EXPECT_THAT(ErrorOf("EventMgr.Register(1, nil)"), HasSubstr("invalid arguments to method: EventMgr.Register"));
    EXPECT_THAT(ErrorOf("EventMgr.Register(1, nil, function() end)"),
                HasSubstr("invalid arguments to method: EventMgr.Register"));
    EXPECT_THAT(ErrorOf("EventMgr.UnRegister(1, 5)"), HasSubstr("invalid arguments to method: EventMgr.UnRegister"));
    // A handler that fits no form, also where one form alone takes the count; a bad id is the id's own error.
    for (const char* code : {"EventMgr.Register(1, 2, 3)", "EventMgr.Register(1, {}, 3)", "EventMgr.Register(1, 'f')",
                             "EventMgr.Register(1, 2, function() end)"}) {
        EXPECT_THAT(ErrorOf(code), HasSubstr("invalid arguments to method: EventMgr.Register")) << code;
    }
    // A table is accepted as a self ahead of a function, but by itself it is no handler.
    EXPECT_THAT(ErrorOf("EventMgr.UnRegister(1, {})"), HasSubstr("invalid arguments to method: EventMgr.UnRegister"));
    EXPECT_THAT(ErrorOf("EventMgr.Register('x', function() end)"),
                HasSubstr("bad argument #1 'evId' to 'EventMgr.Register' (integer expected, got string)"));
    // `print` is a fitting handler, so the id is what gets reported.
    EXPECT_THAT(ErrorOf("EventMgr.UnRegister({}, print)"), HasSubstr("bad argument #1 'evId'"));
    EXPECT_THAT(ErrorOf("EventMgr.NotifyFromLua(1, 2, {})"), HasSubstr("bad argument #3"));
    EXPECT_THAT(ErrorOf("EventMgr.Notify()"), HasSubstr("wrong number of arguments"));
    EXPECT_THAT(ErrorOf("EventMgr.UnRegisterAll(1)"), HasSubstr("wrong number of arguments"));
    EXPECT_THAT(ErrorOf("EventMgr.Notify('x')"), HasSubstr("bad argument #1"));
}

}  // namespace
}  // namespace stage
