/*
 * Tests how C++ classes are exposed to Lua. The fixture binds small classes with methods,
 * properties, statics, overloads and an enum; scripts then use them, and C++ checks what changed
 * or which error came back. Calls go both ways, since a Lua function stored in a Button is called
 * from C++ and its errors travel back through both sides. Further cases try destroyed objects,
 * wrong arguments, forged metatables and the documentation written from the same bindings.
 */
#include "platform/lua/lua_class.h"

#include <gmock/gmock.h>

#include <sstream>

#include "platform/lua/lua_test.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

enum class SoundType { None = 0, Sound = 1, Music = 2 };

class Widget : public Object {
public:
    void SetText(const std::string& value) { text = value; }
    std::string GetText() const { return text; }
    // Retires the object while its storage stays with the fixture, so Lua can go on holding a
    // handle to an object that counts as destroyed.
    void Destroy() { _Retire(); }

    std::string text;
    float alpha = 1;
    static inline bool debug = false;
};

class Button : public Widget {
public:
    void SetCallback(LuaFunction function) { callback = std::move(function); }
    // The callback gets the button and an index from 0, so Click(2) calls it with 0 and then 1. An
    // error in the callback leaves the loop as an exception, and the remaining calls are not made.
    int Click(int times) {
        for (int i = 0; i < times; ++i) callback.Call(this, i);
        return times;
    }

    LuaFunction callback;
};

// Shares only the Object base with Widget, so a Widget method must refuse it as self.
class Image : public Object {};

class LuaClassTest : public LuaTest {
protected:
    LuaClassTest() {
        // The 7 after Describe's lambda is the default of its last parameter, count. The property
        // alpha has a getter and a setter, text only a getter, which makes it read-only in Lua.
        // Make returns the address of one fixed member, which the identity checks rely on.
        lua.Class<Widget>("Widget")
            .Method("SetText", {"text"}, &Widget::SetText)
            .Method("GetText", {}, &Widget::GetText)
            .Method(
                "Describe", {"prefix", "count"},
                [](Widget& self, std::string_view prefix, int count) {
                    return std::string(prefix) + self.text + std::to_string(count);
                },
                7)
            .Property("alpha", &Widget::alpha, &Widget::alpha)
            .Property("text", &Widget::GetText)
            .StaticProperty("debug", &Widget::debug, &Widget::debug)
            .Static("Make", {}, [this]() { return &_made; })
            .Enum("SoundType", {std::pair{"None", SoundType::None}, {"Sound", SoundType::Sound}});
        // Naming Widget as the second type lets Button use its methods, properties and statics.
        // Binding a name again adds an overload: Set takes a text, an alpha or both.
        lua.Class<Button, Widget>("Button")
            .Method("SetCallback", {"callback"}, &Button::SetCallback)
            .Method("Click", {"times"}, &Button::Click)
            .Method("Set", {"text"}, [](Button& self, const std::string& text) { self.text = "text:" + text; })
            .Method("Set", {"alpha"}, [](Button& self, float alpha) { self.alpha = alpha; })
            .Method("Set", {"text", "alpha"}, [](Button& self, const std::string& text, float alpha) {
                self.text = text;
                self.alpha = alpha;
            });
        lua.Class<Image>("Image");
        // Among overloads with the same number of parameters the order of declaration counts.
        // LuaRef takes any value, nil included, so its Notify stands last; placed first, it would
        // take the calls meant for int, bool and string.
        lua.Class<Calc>("Calc")
            .Static("Add", {"a", "b"}, [](int a, int b) { return a + b; })
            .Static("Throw", {"message"}, [](const std::string& message) -> int { throw Error(message); })
            .Static("Pair", {},
                    [] {
                        return std::tuple{1, std::string("two")};
                    })
            .Static("Notify", {"id"}, [this](int id) { _log.push_back("int " + std::to_string(id)); })
            .Static("Notify", {"id", "value"}, [this](int id, int) { _log.push_back("int int " + std::to_string(id)); })
            .Static("Notify", {"id", "value"},
                    [this](int id, bool) { _log.push_back("int bool " + std::to_string(id)); })
            .Static("Notify", {"id", "value"},
                    [this](int id, const std::string&) { _log.push_back("int string " + std::to_string(id)); })
            .Static("Notify", {"id", "value"},
                    [this](int id, LuaRef) { _log.push_back("int any " + std::to_string(id)); })
            .Static("Register", {"id", "handler"},
                    [this](int, LuaHostCallback<void()> handler) {
                        _log.push_back("host");
                        handler.function();
                    })
            .Static("Register", {"id", "handler"}, [this](int, LuaFunction) { _log.push_back("lua"); });
        SetGlobal("hostHandler", std::function<void()>([this] { _log.push_back("called"); }));
        SetGlobal("button", static_cast<Button*>(&_button));
        SetGlobal("image", &_image);
    }

    // An empty type that only gives the static functions a class to be bound under; no object of
    // it is made.
    struct Calc {};
    Widget _made;
    Button _button;
    Image _image;
    std::vector<std::string> _log;
};

TEST_F(LuaClassTest, MethodsPropertiesAndStaticsReachTheObject) {
    // An omitted count and an explicit nil both give the default: with the text 'hi',
    // Describe('<') returns '<hi7'. Reading an unknown member gives nil, while writing one is an
    // error, as checked below.
    Run(R"(
        button:SetText('hi')
        assert(button:GetText() == 'hi' and button.text == 'hi')
        button.alpha = 0.5
        assert(button:Describe('<') == '<hi7' and button:Describe('<', nil) == '<hi7' and button:Describe('', 2) == 'hi2')
        assert(Widget.debug == false) Widget.debug = true
        assert(Calc.Add(2, 3) == 5 and Widget.SoundType.Sound == 1)
        local one, two = Calc.Pair() assert(one == 1 and two == 'two')
        Widget.custom = 4 assert(Widget.custom == 4)
        assert(Button.Make == Widget.Make and button.Missing == nil)
    )");
    EXPECT_EQ(_button.alpha, 0.5f);
    EXPECT_TRUE(Widget::debug);
    EXPECT_THAT(ErrorOf("button.text = 'x'"), HasSubstr("the property 'text' of Button is read-only"));
    EXPECT_THAT(ErrorOf("button.nothing = 1"), HasSubstr("Button has no property 'nothing'"));
    // Plain getmetatable gives a script nothing that it can index, so the binding's own metatable
    // cannot be changed this way; debug.getmetatable does reach it.
    EXPECT_THAT(ErrorOf("getmetatable(button).__index = nil"), HasSubstr("attempt to index"));
}

// A property's error names no place in the bindings' own code.
TEST_F(LuaClassTest, APropertyOfADestroyedObjectIsAnErrorThatNamesNoPlaceOfTheBindings) {
    _button.Destroy();
    // Compared as a whole, not by substring, so that a place put in front of the message would
    // fail the check.
    EXPECT_EQ(ErrorOf("return button.text"), "the Button is missing or has been destroyed");
    EXPECT_EQ(ErrorOf("local text = button.text"), "the Button is missing or has been destroyed");
}

// Objects find their members in copies made for their class: what is bound or added to a base later reaches them
// too, and what their own class has shadows it.
TEST_F(LuaClassTest, ObjectsSeeMembersAddedToTheirClassesLater) {
    // Asking for a class that is already bound reopens it, and the new members join the old ones.
    lua.Class<Widget>("Widget").Method("Late", {}, [](Widget&) { return std::string("bound late"); });
    lua.Class<Widget>("Widget").Property("late", [](Widget&) { return 7; });
    // Greet shows the shadowing: Button's own version wins for button, while the object from Make
    // still gets Widget's, which returns 'widget ' because its text is empty.
    Run(R"(
        assert(button:Late() == 'bound late' and button.late == 7)
        function Widget.Greet(self) return 'widget ' .. self:GetText() end
        Widget.size = 3
        button:SetText('b')
        assert(button:Greet() == 'widget b' and button.size == 3 and Widget.Make().size == 3)
        function Button.Greet(self) return 'button' end
        assert(button:Greet() == 'button' and Widget.Make():Greet() == 'widget ')
        function Widget.SetText(self, text) end
        assert(button.SetText ~= Widget.SetText)  -- replacing a present member is seen through the class table alone
    )");
    // Overwrites an upvalue of the __index function with a number. The next property read must
    // notice this and raise an error instead of using the number.
    EXPECT_THAT(ErrorOf("local m = debug.getmetatable(button) debug.setupvalue(m.__index, 2, 1) return button.text"),
                HasSubstr("a bound class was forged"));
}

// Past the table of C functions that name their callables, a bound function holds its place as an upvalue, checked
// at each call.
TEST_F(LuaClassTest, BoundFunctionsPastTheTableHoldTheirPlace) {
    struct Many {};
    auto many = lua.Class<Many>("Many");
    // Enough functions to run past the table: the script finds no upvalue on F0 and one on F2099,
    // which returns 1 + 2099 = 2100.
    for (int i = 0; i < 2100; ++i) many.Static("F" + std::to_string(i), {"x"}, [i](int x) { return x + i; });
    // A negative, huge, NaN or non-number place must make the call fail. With place 0 the script
    // asks only that the call gives a second value, be it a result or an error text.
    Run(R"(
        assert(Many.F0(1) == 1 and Many.F2099(1) == 2100)
        local f = Many.F2099
        assert(debug.getinfo(f, 'u').nups == 1 and debug.getinfo(Many.F0, 'u').nups == 0)
        for _, value in ipairs({-1, 1e12, 0 / 0, 'x', {}}) do
            debug.setupvalue(f, 1, value)
            assert(not pcall(f, 1))
        end
        debug.setupvalue(f, 1, 0)
        assert(select(2, pcall(f, 1)) ~= nil)
    )");
    EXPECT_THAT(ErrorOf("Many.F2050('x')"),
                HasSubstr("bad argument #1 'x' to 'Many.F2050' (integer expected, got string)"));
}

TEST_F(LuaClassTest, AnObjectIsTheSameLuaValueEachTime) {
    Run("function Same(a) return a == button end");
    // The same object pushed as a Button pointer and as a Ref to its base must be one Lua value,
    // or scripts could neither compare objects nor use them as table keys.
    EXPECT_TRUE(lua.Invoke<bool>("Same", &_button));
    EXPECT_TRUE(lua.Invoke<bool>("Same", Ref<Widget>(&_button)));
    EXPECT_TRUE(Eval<bool>("Widget.Make() == Widget.Make() and Widget.Make() ~= button"));
    EXPECT_EQ(Eval<Widget*>("Widget.Make()"), &_made);
    EXPECT_EQ(Eval<std::string>("tostring(image):match('^Image: %d+$') and 'ok'"), "ok");
    // A collection must not break the link between the object and the value that the global still
    // holds.
    lua.CollectGarbage();
    EXPECT_TRUE(lua.Invoke<bool>("Same", &_button));
}

TEST_F(LuaClassTest, ADeadObjectIsALuaErrorAndAMissingRef) {
    Run("Kept = button");
    _button.Destroy();
    EXPECT_THAT(ErrorOf("Kept:SetText('x')"), HasSubstr("test:1: the Button is missing or has been destroyed"));
    EXPECT_THAT(ErrorOf("local a = Kept.alpha"), HasSubstr("missing or has been destroyed"));
    EXPECT_EQ(Eval<std::string>("tostring(Kept)"), "Button (destroyed)");
    // A Ref may be empty, so a dead object converts to an empty one; a plain pointer has no such
    // state to report, so that conversion throws.
    EXPECT_FALSE(Eval<Ref<Widget>>("Kept"));
    EXPECT_THAT([&] { Eval<Widget*>("Kept"); }, testing::Throws<MissingObjectError>());
    // Pushing an object that is already destroyed gives nil, unlike Kept, which was pushed while
    // the object lived.
    SetGlobal("Again", &_button);
    EXPECT_TRUE(Eval<bool>("Again == nil"));
}

TEST_F(LuaClassTest, HostileArgumentsGiveArgumentErrors) {
    // Argument numbers leave out self, so text is #1, and an inherited method is named after the
    // class that declares it. When a single overload takes the given count, its own error is
    // shown, as for Set({}, 2); Set({}) fits two overloads by count and gets the general message.
    const std::pair<const char*, const char*> cases[] = {
        {"button:SetText()", "wrong number of arguments to 'Widget.SetText' (1 expected, got 0)"},
        {"button:SetText(1, 2)", "wrong number of arguments to 'Widget.SetText' (1 expected, got 2)"},
        {"button:SetText({})", "bad argument #1 'text' to 'Widget.SetText' (string expected, got table)"},
        {"button:Describe(nil)", "bad argument #1 'prefix' to 'Widget.Describe' (string expected, got nil)"},
        {"button:Describe('a', 'b')", "bad argument #2 'count' to 'Widget.Describe' (integer expected, got string)"},
        {"button.SetText('x')", "bad self to 'Widget.SetText' (Widget expected, got string)"},
        {"Widget.SetText(image, 'x')", "bad self to 'Widget.SetText' (Widget expected, got Image)"},
        {"Button.Click(Widget.Make(), 1)", "bad self to 'Button.Click' (Button expected, got Widget)"},
        {"button.alpha = 'x'", "bad argument #1 'value' to 'Widget.alpha' (number expected, got string)"},
        {"Calc.Add(1, 2, 3)", "wrong number of arguments to 'Calc.Add' (2 expected, got 3)"},
        {"Calc.Add(1, 2LL)", "bad argument #2 'b' to 'Calc.Add' (integer expected, got int64)"},
        {"Calc.Add(1, coroutine.create(print))", "(integer expected, got thread)"},
        {"button:Set()", "invalid arguments to method: Button.Set"},
        {"button:Set({})", "invalid arguments to method: Button.Set"},
        {"button:Set({}, 2)", "bad argument #1 'text' to 'Button.Set' (string expected, got table)"},
        {"Calc.Throw('refused')", "test:1: refused"},
    };
    for (const auto& [code, message] : cases) EXPECT_THAT(ErrorOf(code), HasSubstr(message)) << code;
    // NaN and 1e300 are numbers, so an integer parameter takes them without an error. The last of
    // the three Set calls decides the values checked below.
    Run("Calc.Add(0/0, 1e300) button:Set('x') button:Set(2) button:Set('y', 3)");
    EXPECT_EQ(_button.text, "y");
    EXPECT_EQ(_button.alpha, 3);
}

TEST_F(LuaClassTest, AForgedObjectIsNoObject) {
    SetGlobal("host", std::function<void()>([] {}));
    // Puts the metatables of a bound object and of a host function on userdata that the bindings
    // did not make. A matching metatable must not be enough: method calls and direct calls have to
    // fail, and tostring has to return. Finally io.stdout is left without a metatable, so the
    // borrowed one does not stay on it.
    Run(R"(
        local objectMeta, hostMeta = debug.getmetatable(button), debug.getmetatable(host)
        for _, meta in ipairs({objectMeta, hostMeta}) do
            for _, victim in ipairs({io.stdout, newproxy(false)}) do
                debug.setmetatable(victim, meta)
                assert(not pcall(Widget.SetText, victim, 'x'))
                assert(not pcall(victim))
                tostring(victim)
            end
        end
        debug.setmetatable(io.stdout, nil)
    )");
}

TEST_F(LuaClassTest, OverloadsAreTriedInOrderByCountThenType) {
    // The count decides first, then the first overload whose types fit. An explicit nil counts as
    // an argument, so Notify(6, nil) reaches the LuaRef overload, not the one with a single
    // parameter.
    Run("Calc.Notify(1) Calc.Notify(2, 5) Calc.Notify(3, true) Calc.Notify(4, 'x') Calc.Notify(5, {}) Calc.Notify(6, "
        "nil)");
    EXPECT_THAT(_log, ElementsAre("int 1", "int int 2", "int bool 3", "int string 4", "int any 5", "int any 6"));
    _log.clear();
    // The first Register takes only functions that came from C++ and calls them at once, hence
    // "host" and then "called". The built-in print is a Lua value like any other and falls through
    // to the second.
    Run("Calc.Register(1, hostHandler) Calc.Register(1, print)");
    EXPECT_THAT(_log, ElementsAre("host", "called", "lua"));
    EXPECT_THAT(ErrorOf("Calc.Notify()"), HasSubstr("invalid arguments to method: Calc.Notify"));
    EXPECT_THAT(ErrorOf("Calc.Notify('a', 1)"), HasSubstr("bad argument #1 'id' to 'Calc.Notify' (integer expected"));
}

TEST_F(LuaClassTest, CallbacksGetTheirObjectAndTheirErrorsComeBack) {
    Run(R"(
        Seen = {}
        button:SetCallback(function(self, i) Seen[#Seen + 1] = (self == button) and i end)
        assert(button:Click(2) == 2 and Seen[1] == 0 and Seen[2] == 1)
        -- From inside a coroutine, and yielding between.
        local co = coroutine.create(function() button:Click(1) coroutine.yield() button:Click(1) end)
        assert(coroutine.resume(co) and #Seen == 3 and coroutine.resume(co) and #Seen == 4)
        button:SetCallback(function() error('inside') end)
    )");
    EXPECT_THAT(ErrorOf("button:Click(1)"), HasSubstr("test:8: inside"));
    try {
        // Called straight from C++, with no Lua caller to receive the error, the failure arrives
        // as a LuaError that carries the traceback.
        _button.Click(1);
        FAIL();
    } catch (const LuaError& error) {
        EXPECT_THAT(error.trace(), HasSubstr("stack traceback:"));
    }
    // An error that crosses several times is still a Lua error, and pcall catches it.
    Run("button:SetCallback(function() Calc.Throw('deep') end) assert(not pcall(button.Click, button, 1))");
    EXPECT_THAT(ErrorOf("button:Click(1)"), HasSubstr("deep"));
    // Recursion through the binding ends in an error, not a crash.
    Run("button:SetCallback(function(self) self:Click(1) end)");
    EXPECT_THAT(ErrorOf("button:Click(1)"), testing::AnyOf(HasSubstr("stack overflow"), HasSubstr("C stack")));
}

TEST_F(LuaClassTest, TheBindingsWriteTheirReferenceAndAnnotations) {
    // Binds the same C++ enum a second time, now as a global with other entries. Each binding
    // lists just the entries given to it: Widget.SoundType has no Music and UISound has no Sound.
    lua.Enum<SoundType>("UISound", {{"None", SoundType::None}, {"Music", SoundType::Music}});
    std::ostringstream reference;
    lua.docs().WriteReference(reference);
    EXPECT_THAT(reference.str(), HasSubstr("## Button\n\nDerives from Widget.\n"));
    // The default shows as `= 7` here and as the optional `count?` in the annotations below.
    EXPECT_THAT(reference.str(), HasSubstr("- `Widget:Describe(prefix: string, count: integer = 7) -> string`"));
    EXPECT_THAT(reference.str(), HasSubstr("- `object.text: string` (read-only)"));
    EXPECT_THAT(reference.str(), HasSubstr("- `Widget.debug: boolean`\n"));
    EXPECT_THAT(reference.str(), HasSubstr("- `Widget.SoundType`: None = 0, Sound = 1"));
    EXPECT_THAT(reference.str(), HasSubstr("- `Calc.Notify(id: integer, value: any)`"));

    std::ostringstream annotations;
    lua.docs().WriteAnnotations(annotations);
    EXPECT_THAT(annotations.str(), HasSubstr("---@class Button : Widget\nButton = {}\n"));
    EXPECT_THAT(annotations.str(), HasSubstr("---@param prefix string\n---@param count? integer\n---@return string\n"
                                             "function Widget:Describe(prefix, count) end\n"));
    // The first Set is written as the function itself, and the others follow as overload lines.
    EXPECT_THAT(annotations.str(), HasSubstr("---@overload fun(self: Button, alpha: number)\n"));
    EXPECT_THAT(annotations.str(), HasSubstr("---@enum UISound\nUISound = {\n    None = 0,\n    Music = 2,\n}\n"));
    EXPECT_THAT(annotations.str(), HasSubstr("---@field alpha number\n"));
}

}  // namespace
}  // namespace stage
