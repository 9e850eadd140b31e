#pragma once

namespace stage {

/// The one T, made on first use and never destroyed: the state of a static manager. It can be reached from any static
/// constructor or destructor, so the order of neither matters.
template <class T>
T& Immortal() {
    static T& instance = *new T();
    return instance;
}

}  // namespace stage
