#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector.h"
#include "platform/scene/object.h"
#include "platform/util/enum_names.h"
#include "platform/util/json.h"
#include "platform/util/type_name.h"

namespace stage {

class Component;
class Node;

/// One serialized field of a component class: `Field("sprite", &Image::sprite)`. A class lists its fields once, as
/// `static constexpr auto FIELDS = std::tuple{Field("sprite", &Image::sprite), Field("color", &Image::color)};`
/// and a derived class that keeps its base's fields joins them with `std::tuple_cat(Base::FIELDS, std::tuple{...})`.
///
/// In content files: bool, int, float and string as JSON has them; vectors as arrays of numbers; colours as "#RRGGBBAA"
/// or an array of 3 or 4 numbers; Rect as [x, y, width, height]; named enums by name or number; lists as arrays; a
/// Ref<Node> or a Ref to a component as the path of a node in the same file (null for none); an asset as its name in
/// the file's own bundle, or {"bundle": "ui", "asset": "Hero"}.
template <class Class, class Member>
struct Field {
    const char* name;
    Member Class::*member;
};

template <class Class, class Member>
Field(const char*, Member Class::*) -> Field<Class, Member>;

/// What a field loader reaches: where it is, the file's assets, and the nodes by path. Errors name the file and the
/// JSON pointer to the value.
class FieldLoader {
public:
    virtual ~FieldLoader() = default;

    /// "place: /nodes/2/components/Image/sprite" as the prefix of an error.
    virtual std::string Where() const = 0;
    /// Throws an AssetError that names the place.
    [[noreturn]] void Fail(std::string_view message) const;

    /// A node of the file by its path: "Panel/Title" below the file's root, or from one of a scene's roots.
    virtual Node* FindNode(std::string_view path) const = 0;
    virtual AssetPtr LoadAsset(std::string_view bundle, std::string_view name) const = 0;
    /// Runs `action` once every node of the file exists, with the place as it is now.
    virtual void Defer(std::function<void()> action) = 0;

    /// For lists: the place of one element.
    virtual void Enter(std::string_view step) = 0;
    virtual void Leave() = 0;
};

/// Finds the clone of an object of the subtree being cloned; other objects are themselves.
class CloneMap {
public:
    virtual ~CloneMap() = default;
    virtual Object* Remap(Object* original) const = 0;
};

/// How each field type is read from JSON and copied into a clone. Specialise it for a new type.
template <class T>
struct FieldCodec;

template <class T>
struct PlainCopy {
    static void Copy(const T& from, T& to, const CloneMap&) { to = from; }
};

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
    static void Load(const Json& json, bool& value, FieldLoader&) { value = json.AsBool(); }
};
template <>
struct FieldCodec<int> : PlainCopy<int> {
    static void Load(const Json& json, int& value, FieldLoader&) { value = json.AsInt(); }
};
template <>
struct FieldCodec<float> : PlainCopy<float> {
    static void Load(const Json& json, float& value, FieldLoader&) { value = json.AsFloat(); }
};
template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
    static void Load(const Json& json, std::string& value, FieldLoader&) { value = json.AsString(); }
};

/// Reads `count` numbers from an array of exactly that many.
void LoadNumbers(const Json& json, float* numbers, int count);

template <int N>
struct FieldCodec<glm::vec<N, float>> : PlainCopy<glm::vec<N, float>> {
    static void Load(const Json& json, glm::vec<N, float>& value, FieldLoader&) { LoadNumbers(json, &value[0], N); }
};
template <>
struct FieldCodec<Rect> : PlainCopy<Rect> {
    static void Load(const Json& json, Rect& value, FieldLoader&) { LoadNumbers(json, &value.x, 4); }
};
template <>
struct FieldCodec<Color> : PlainCopy<Color> {
    static void Load(const Json& json, Color& value, FieldLoader&);
};

/// An enumeration's value from a name or a number; throws naming the valid names.
int64_t LoadEnum(const Json& json, const EnumNames& names);

template <NamedEnum E>
struct FieldCodec<E> : PlainCopy<E> {
    static void Load(const Json& json, E& value, FieldLoader&) { value = static_cast<E>(LoadEnum(json, NamesOf(E{}))); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Load(const Json& json, std::vector<T>& value, FieldLoader& loader) {
        const auto& items = json.AsArray();
        value.assign(items.size(), T{});  // sized first: deferred references keep pointing into it
        for (size_t index = 0; index < items.size(); ++index) {
            loader.Enter(std::to_string(index));
            FieldCodec<T>::Load(items[index], value[index], loader);
            loader.Leave();
        }
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CloneMap& map) {
        to.assign(from.size(), T{});
        for (size_t index = 0; index < from.size(); ++index) FieldCodec<T>::Copy(from[index], to[index], map);
    }
};

/// The node at a path of the file; throws naming the path.
Node* FindReferencedNode(FieldLoader& loader, std::string_view path);
/// The node's first component of kind T (defined with Node).
template <class T>
T* FindComponentOn(Node* node);

template <class T>
struct FieldCodec<Ref<T>> {
    static void Load(const Json& json, Ref<T>& value, FieldLoader& loader) {
        if (json.IsNull()) {
            value = nullptr;
            return;
        }
        loader.Defer([&value, &loader, path = json.AsString()] {
            Node* node = FindReferencedNode(loader, path);
            if constexpr (std::same_as<T, Node>) {
                value = node;
            } else {
                T* component = FindComponentOn<T>(node);
                if (!component) loader.Fail("the node \"" + path + "\" has no " + TypeName<T>());
                value = component;
            }
        });
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, const CloneMap& map) {
        T* original = from.Get();
        to = original ? static_cast<T*>(map.Remap(original)) : from;
    }
};

/// Resolves an asset reference: a name in the file's own bundle, or {"bundle": ..., "asset": ...}.
AssetPtr LoadAssetReference(const Json& json, FieldLoader& loader);

template <class A>
struct FieldCodec<std::shared_ptr<A>> : PlainCopy<std::shared_ptr<A>> {
    static void Load(const Json& json, std::shared_ptr<A>& value, FieldLoader& loader) {
        if (json.IsNull()) {
            value = nullptr;
            return;
        }
        const AssetPtr asset = LoadAssetReference(json, loader);
        value = AssetCast<A>(asset);
        if (!value) loader.Fail("the asset " + json.Dump() + " is no " + TypeName<A>());
    }
};

/// A field with its type forgotten: what templates, clones and validation use.
struct ComponentField {
    std::string name;
    std::function<void(Component&, const Json&, FieldLoader&)> load;
    std::function<void(const Component&, Component&, const CloneMap&)> copy;
};

template <class Owner, class Class, class Member>
ComponentField EraseField(const Field<Class, Member>& field) {
    return {field.name,
            [member = field.member](Component& component, const Json& json, FieldLoader& loader) {
                FieldCodec<Member>::Load(json, static_cast<Owner&>(component).*member, loader);
            },
            [member = field.member](const Component& from, Component& to, const CloneMap& map) {
                FieldCodec<Member>::Copy(static_cast<const Owner&>(from).*member, static_cast<Owner&>(to).*member, map);
            }};
}

}  // namespace stage
