#pragma once

#include <string>
#include <tuple>

#include "platform/math/curve.h"
#include "platform/scene/field.h"

namespace stage {

/// A struct whose members are read as one JSON object, each by its name, and copied member by member: it lists them
/// once, as a component lists its fields: `static constexpr auto MEMBERS = std::tuple{Field("rate", &Emission::rate)}`.
/// Members that the object leaves out keep their defaults; an unknown one is an error.
template <class S>
concept FieldStruct = requires {
    S::MEMBERS;
};

template <FieldStruct S>
struct FieldCodec<S> {
    static void Load(const Json& json, S& value, FieldLoader& loader) {
        if (!json.IsObject()) loader.Fail("expected an object, found " + json.Dump());
        for (const auto& [name, member] : json.AsObject()) {
            bool known = false;
            std::apply(
                [&](const auto&... fields) { ((known = known || _LoadIf(fields, name, member, value, loader)), ...); },
                S::MEMBERS);
            if (!known) {
                loader.Enter(name);
                loader.Fail("unknown member");
            }
        }
    }
    static void Copy(const S& from, S& to, const CloneMap& map) {
        std::apply([&](const auto&... fields) { (_CopyOne(fields, from, to, map), ...); }, S::MEMBERS);
    }

private:
    template <class Member>
    static bool _LoadIf(const Field<S, Member>& field, const std::string& name, const Json& json, S& value,
                        FieldLoader& loader) {
        if (name != field.name) return false;
        loader.Enter(name);
        FieldCodec<Member>::Load(json, value.*field.member, loader);
        loader.Leave();
        return true;
    }
    template <class Member>
    static void _CopyOne(const Field<S, Member>& field, const S& from, S& to, const CloneMap& map) {
        FieldCodec<Member>::Copy(from.*field.member, to.*field.member, map);
    }
};

/// A curve as its keys: `[[time, value], ...]`, straight between them, or `[time, value, inTangent, outTangent]`.
template <>
struct FieldCodec<Curve> : PlainCopy<Curve> {
    static void Load(const Json& json, Curve& value, FieldLoader& loader);
};

/// A gradient as its keys: `[[time, "#RRGGBBAA"], ...]` or `[[time, [r, g, b, a]], ...]`, times rising.
template <>
struct FieldCodec<Gradient> : PlainCopy<Gradient> {
    static void Load(const Json& json, Gradient& value, FieldLoader& loader);
};

}  // namespace stage
