#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <typeinfo>

#include "platform/util/error.h"

namespace stage {

class Object;

/// An untyped Ref: a slot of the object table and the generation of its tenant. All zero names nothing.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;

    /// Null once the object is destroyed.
    Object* Resolve() const;
    uint64_t bits() const { return uint64_t{generation} << 32 | index; }
    bool operator==(const ObjectHandle&) const = default;
};

/// What nodes and components share: they can be destroyed while others still hold a Ref to them. Main thread only.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectHandle handle() const { return _handle; }
    /// Positive, and not given to a second object until 2^31 have been made.
    int instanceId() const { return _instanceId; }
    /// A destroyed object's memory stays until the frame's destruction stage, so a pointer held across a callback can
    /// still ask this.
    bool isDestroyed() const { return _handle.Resolve() != this; }

protected:
    Object();
    /// From here on every Ref to this object is missing.
    void _Retire();

private:
    ObjectHandle _handle;
    int _instanceId;
};

/// Thrown when a missing Ref is followed.
class MissingObjectError : public Error {
public:
    explicit MissingObjectError(const std::type_info& type);
};

/// The way to keep an Object beyond the present call. It is missing (false) when null or once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _handle(object ? object->handle() : ObjectHandle()) {}
    template <class Derived>
    Ref(const Ref<Derived>& other) requires(!std::same_as<Derived, T> && std::derived_from<Derived, T>)
        : _handle(other.handle()) {}

    /// Null when missing.
    T* Get() const { return static_cast<T*>(_handle.Resolve()); }
    explicit operator bool() const { return _handle.Resolve() != nullptr; }
    /// Throws MissingObjectError when missing.
    T& operator*() const {
        T* object = Get();
        if (!object) throw MissingObjectError(typeid(T));
        return *object;
    }
    T* operator->() const { return &**this; }

    ObjectHandle handle() const { return _handle; }
    /// By identity: a Ref to a destroyed object still differs from null and from every other.
    bool operator==(const Ref&) const = default;
    bool operator==(std::nullptr_t) const = delete;

private:
    ObjectHandle _handle;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace stage

template <class T>
struct std::hash<stage::Ref<T>> {
    size_t operator()(const stage::Ref<T>& ref) const { return std::hash<uint64_t>()(ref.handle().bits()); }
};
