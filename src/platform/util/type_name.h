#pragma once

#include <string>
#include <typeinfo>

namespace stage {

/// A type's name without namespaces, enclosing classes or template arguments.
std::string ShortTypeName(const std::type_info& type);

template <class T>
const std::string& TypeName() {
    static const auto& name = *new std::string(ShortTypeName(typeid(T)));
    return name;
}

}  // namespace stage
