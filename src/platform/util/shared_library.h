#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/util/console.h"
#include "platform/util/error.h"

namespace stage {

/// A system library loaded while the program runs, for what the first frame does not need; it stays loaded for the
/// run.
class SharedLibrary {
public:
    /// Throws Error "NAME cannot be loaded: REASON".
    explicit SharedLibrary(const char* name);

    /// Sets `function` to the library's function `symbol`, whose type the library's own header gives. Throws Error
    /// "NAME has no SYMBOL".
    template <class Function>
    void Find(Function& function, const char* symbol) const {
        function = reinterpret_cast<Function>(_Find(symbol));
    }

private:
    void* _Find(const char* symbol) const;

    const char* _name;
    void* _handle;
};

/// The functions of a system library, each a field of `Functions`, found when it is made; made once for the run, as
/// a function's static, it is the one loader of such a library. A library or function that is missing, or an Error
/// of `find`, is one error line "WHAT: NAME cannot be loaded: REASON" (or "NAME has no SYMBOL"), written as it is
/// made; then `functions()` is null, and its user goes on without the library.
template <class Functions>
class LoadedLibrary {
public:
    /// `find(library, functions)` finds each function, and may make the library's first call.
    template <class Find>
    LoadedLibrary(const char* name, std::string_view what, Find&& find) {
        try {
            const SharedLibrary library(name);
            Functions found{};
            std::forward<Find>(find)(library, found);
            _functions = found;
        } catch (const Error& error) {
            _failure = std::string(what) + ": " + error.what();
            Console::Err(_failure);
        }
    }

    const Functions* functions() const { return _functions ? &*_functions : nullptr; }
    /// The error line, empty when it loaded.
    const std::string& failure() const { return _failure; }

private:
    std::optional<Functions> _functions;
    std::string _failure;
};

}  // namespace stage
