#pragma once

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

}  // namespace stage
