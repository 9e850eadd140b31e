/*
 * Appends fields and enums to protobuf descriptors, so that a test can state a schema in code.
 */
#pragma once

#include <google/protobuf/descriptor.pb.h>

#include <initializer_list>
#include <utility>

namespace stage {

/// Builds descriptor sets for tests of `pb` by hand, as no protocol compiler is installed.
namespace proto_builder {

using FieldProto = google::protobuf::FieldDescriptorProto;

// A message or enum field names its type through typeName, where a leading dot marks a full name;
// for scalar fields it stays null and type_name is left unset.
inline void AddField(google::protobuf::DescriptorProto& message, const char* name, int number, FieldProto::Type type,
                     FieldProto::Label label = FieldProto::LABEL_OPTIONAL, const char* typeName = nullptr) {
    auto& field = *message.add_field();
    field.set_name(name);
    field.set_number(number);
    field.set_type(type);
    field.set_label(label);
    if (typeName) field.set_type_name(typeName);
}

// The values keep the list's order, which matters: an enum's first value is its default, and
// proto3 requires it to be 0.
inline void AddEnum(google::protobuf::FileDescriptorProto& file, const char* name,
                    std::initializer_list<std::pair<const char*, int>> values) {
    auto& kind = *file.add_enum_type();
    kind.set_name(name);
    for (const auto& [valueName, number] : values) {
        auto& value = *kind.add_value();
        value.set_name(valueName);
        value.set_number(number);
    }
}

}  // namespace proto_builder
}  // namespace stage
