/*
 * Wraps dlopen and dlsym so that a null result becomes an Error.
 */
#include "platform/util/shared_library.h"

#include <dlfcn.h>

#include "platform/util/error.h"
#include "platform/util/format.h"

namespace stage {

// Only the pointer to the name is kept for later messages, so its text must outlive this object.
SharedLibrary::SharedLibrary(const char* name) : _name(name), _handle(dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
    if (!_handle) throw Error(Format("{0} cannot be loaded: {1}", name, dlerror()));
}

void* SharedLibrary::_Find(const char* symbol) const {
    void* found = dlsym(_handle, symbol);
    if (!found) throw Error(Format("{0} has no {1}", _name, symbol));
    return found;
}

}  // namespace stage
