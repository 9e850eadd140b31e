#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/util/console.h"
#include "platform/util/format.h"
#include "platform/util/type_name.h"

namespace stage {

enum class Loglevels : uint8_t { All, Debug, Information, Warning, Error, Exception, None };

/// The client's one logger, on the engine console. Each call tests the level first, so a silenced line costs no
/// formatting. Safe on any thread.
///
/// Every operation has three forms: `Err("text")` writes the text as it stands; `Err("{0} of {1}", a, b)` fills the
/// placeholders; `Err<Owner>("{0} of {1}", a, b)` does the same behind "[Owner] ", the class name without namespace.
class Logcat {
public:
    /// `All` until the start-up sets `Information`.
    static inline std::atomic<Loglevels> logLevel = Loglevels::All;

    /// The settings asset's debug switch. Until the settings asset installs its own, the switch is off.
    using DebugSwitch = bool (*)();
    static void SetDebugSwitch(DebugSwitch isDebug);

    /// Below `Information`, and only while the settings asset's debug switch is on.
    static void Dbg(std::string_view log) {
        if (_DbgPasses()) Console::Info(log);
    }
    template <class Owner = void, class... Args>
    static void Dbg(std::string_view fmt, const Args&... args) {
        if (_DbgPasses()) Console::Info(_Compose<Owner>(fmt, args...));
    }

    static void Info(std::string_view log) {
        if (_Passes(Loglevels::Information)) Console::Info(log);
    }
    template <class Owner = void, class... Args>
    static void Info(std::string_view fmt, const Args&... args) {
        if (_Passes(Loglevels::Information)) Console::Info(_Compose<Owner>(fmt, args...));
    }

    static void Warn(std::string_view log) {
        if (_Passes(Loglevels::Warning)) Console::Warn(log);
    }
    template <class Owner = void, class... Args>
    static void Warn(std::string_view fmt, const Args&... args) {
        if (_Passes(Loglevels::Warning)) Console::Warn(_Compose<Owner>(fmt, args...));
    }

    static void Err(std::string_view log) {
        if (_Passes(Loglevels::Error)) Console::Err(log);
    }
    template <class Owner = void, class... Args>
    static void Err(std::string_view fmt, const Args&... args) {
        if (_Passes(Loglevels::Error)) Console::Err(_Compose<Owner>(fmt, args...));
    }

private:
    static bool _Passes(Loglevels least) { return logLevel.load(std::memory_order_relaxed) <= least; }
    static bool _DbgPasses();

    template <class Owner, class... Args>
    static std::string _Compose(std::string_view fmt, const Args&... args) {
        if constexpr (std::is_void_v<Owner>) {
            return Format(fmt, args...);
        } else {
            std::string prefixed = "[" + TypeName<Owner>() + "] ";
            prefixed += fmt;
            return Format(prefixed, args...);
        }
    }
};

}  // namespace stage
