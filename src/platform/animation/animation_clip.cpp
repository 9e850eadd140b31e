/*
 * Parses animation clips from JSON into tracks of curves and sprite keys, and keeps the registry
 * of component classes whose colour or sprite a clip can animate. AnimationClip::Parse checks the
 * structure and finds the track for each curve, while ClipReader and ReadCurveKeys read the values
 * inside it. A fault in the JSON ends the parse with an AssetError that names the place, so no
 * half-read clip is returned. A component class must be registered in AnimatedComponents before a
 * clip that names it is parsed.
 */
#include "platform/animation/animation_clip.h"

#include <cmath>
#include <limits>

#include "platform/render/sprite_renderer.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"
#include "platform/util/json.h"
#include "platform/util/string_map.h"

namespace stage {

namespace {

// One animatable property: its name in the JSON, the kind of track it belongs to, its slot among
// the track's channels, and whether it belongs to a component instead of the node itself.
struct Property {
    std::string_view name;
    AnimatedKind kind;
    int channel;
    bool onComponent;
};

// Rows of one kind share a track, so their channels must differ: two rows with the same slot would
// be refused as animated twice when a clip uses both. A channel must also fit the track's channel
// array.
constexpr Property PROPERTIES[] = {
    {"localPosition.x", AnimatedKind::LocalPosition, 0, false},
    {"localPosition.y", AnimatedKind::LocalPosition, 1, false},
    {"localPosition.z", AnimatedKind::LocalPosition, 2, false},
    {"localEulerAngles.x", AnimatedKind::LocalEulerAngles, 0, false},
    {"localEulerAngles.y", AnimatedKind::LocalEulerAngles, 1, false},
    {"localEulerAngles.z", AnimatedKind::LocalEulerAngles, 2, false},
    {"localScale.x", AnimatedKind::LocalScale, 0, false},
    {"localScale.y", AnimatedKind::LocalScale, 1, false},
    {"localScale.z", AnimatedKind::LocalScale, 2, false},
    {"color.r", AnimatedKind::Color, 0, true},
    {"color.g", AnimatedKind::Color, 1, true},
    {"color.b", AnimatedKind::Color, 2, true},
    {"color.a", AnimatedKind::Color, 3, true},
    {"active", AnimatedKind::Active, 0, false},
    {"sprite", AnimatedKind::Sprite, 0, true},
};

// Serves only the error message and is kept by hand, so a new row in PROPERTIES needs a change
// here too.
constexpr std::string_view PROPERTY_LIST =
    "localPosition, localEulerAngles or localScale with .x, .y or .z, color with .r, .g, .b or .a, active or sprite";

// Reads the values of one clip and turns each fault into an AssetError. It keeps only a view of
// the place and a reference to the resolver, so it must not outlive the Parse call that made it.
class ClipReader {
public:
    ClipReader(std::string_view place, const std::function<AssetPtr(std::string_view, std::string_view)>& resolve)
        : _place(place), _resolve(resolve) {}

    // Never returns, which is why callers use a value straight after its check and why SpriteAt
    // can end in a call to it.
    [[noreturn]] void Fail(const std::string& where, std::string_view what) const {
        throw AssetError(Format("{0}: {1}: {2}", _place, where, what));
    }

    float Number(const Json& json, const std::string& where) const {
        if (!json.IsNumber()) Fail(where, "expected a number, found " + json.Dump());
        const float value = json.AsFloat();
        // The test is made on the float, so a number too large for one, such as 1e39, is refused
        // once it has become infinite.
        if (!std::isfinite(value)) Fail(where, "expected a finite number");
        return value;
    }

    // ReadCurveKeys reports places relative to the array of keys. Here "/2/0" is put after
    // `where`, as in "/curves/1/keys/2/0".
    Curve Keys(const Json& json, const std::string& where, bool stepped) const {
        return ReadCurveKeys(json, stepped,
                             [&](const std::string& pointer, std::string_view what) { Fail(where + pointer, what); });
    }

    std::vector<AnimationClip::SpriteKey> Sprites(const Json& json, const std::string& where) const {
        // Refusing an empty array here is what lets Parse take the time of the last key without a
        // test.
        if (!json.IsArray() || json.AsArray().empty()) Fail(where, "expected an array of keys [time, sprite]");
        std::vector<AnimationClip::SpriteKey> keys;
        for (size_t index = 0; index < json.AsArray().size(); ++index) {
            const Json& key = json.AsArray()[index];
            const std::string at = where + "/" + std::to_string(index);
            if (!key.IsArray() || key.AsArray().size() != 2) Fail(at, "expected [time, sprite]");
            const float time = Number(key.AsArray()[0], at + "/0");
            // Times must rise strictly: with 0, 0.5, 0.5 the third key fails at "/2/0".
            if (!keys.empty() && time <= keys.back().time) Fail(at + "/0", "expected times that rise");
            keys.push_back({time, SpriteAt(key.AsArray()[1], at + "/1")});
        }
        return keys;
    }

    std::shared_ptr<Sprite> SpriteAt(const Json& json, const std::string& where) const {
        // A null is a valid key and gives a key without a sprite.
        if (json.IsNull()) return nullptr;
        const bool named = json.IsString();
        if (!named && !(json.IsObject() && json.Find("bundle") && json.Find("asset"))) {
            Fail(where, "expected a sprite's name or {\"bundle\": ..., \"asset\": ...}");
        }
        AssetPtr asset;
        // Whatever the resolver throws is reported at the place of this key, so the author sees
        // which curve asked for the asset.
        try {
            asset = named ? _resolve("", json.AsString())
                          : _resolve(json.At("bundle").AsString(), json.At("asset").AsString());
        } catch (const std::exception& error) {
            Fail(where, error.what());
        }
        // A sprite is used as it is. A plain picture is wrapped into a sprite by Sprite::Whole, so
        // a key may name either one.
        if (auto sprite = AssetCast<Sprite>(asset)) return sprite;
        if (auto texture = AssetCast<Texture>(asset)) return Sprite::Whole(texture);
        Fail(where, "the asset " + json.Dump() + " is neither a sprite nor a picture");
    }

private:
    std::string_view _place;
    const std::function<AssetPtr(std::string_view, std::string_view)>& _resolve;
};

// Reached through a call and not as a global map, because Register runs during static
// initialisation, when a global of another source file may not exist yet.
StringMap<AnimatedComponents::Access>& Accesses() {
    return Immortal<StringMap<AnimatedComponents::Access>>();
}

// The variable exists only so that its initialiser runs at program start and registers the class.
const bool spriteRendererRegistered = [] {
    // The casts below do not check the type, so these functions may be called only with a
    // component that really is a SpriteRenderer.
    AnimatedComponents::Register(
        "SpriteRenderer",
        {[](const Component& component) { return static_cast<const SpriteRenderer&>(component).color; },
         [](Component& component, const Color& color) { static_cast<SpriteRenderer&>(component).color = color; },
         [](Component& component, const std::shared_ptr<Sprite>& sprite) {
             static_cast<SpriteRenderer&>(component).sprite = sprite;
         }});
    return true;
}();

}  // namespace

// `fail` must throw and not return: the code after each call relies on the check having passed,
// for instance when it takes members of a key. The pointers it receives are relative to `json`,
// with an empty one for the array itself.
Curve ReadCurveKeys(const Json& json, bool stepped,
                    const std::function<void(const std::string& pointer, std::string_view what)>& fail) {
    const auto number = [&](const Json& value, const std::string& pointer) {
        if (!value.IsNumber() || !std::isfinite(value.AsFloat()))
            fail(pointer, "expected a number, found " + value.Dump());
        return value.AsFloat();
    };
    if (!json.IsArray() || json.AsArray().empty()) fail("", "expected an array of keys [time, value]");
    std::vector<CurveKey> keys;
    bool hasTangents = false;
    for (size_t index = 0; index < json.AsArray().size(); ++index) {
        const Json& key = json.AsArray()[index];
        const std::string at = "/" + std::to_string(index);
        // A key that is not an array counts as having 0 members, so the one test below refuses it
        // as well.
        const size_t count = key.IsArray() ? key.AsArray().size() : 0;
        if (count != 2 && count != 4) fail(at, "expected [time, value] or [time, value, inTangent, outTangent]");
        CurveKey made{number(key.AsArray()[0], at + "/0"), number(key.AsArray()[1], at + "/1")};
        if (count == 4) {
            made.inTangent = number(key.AsArray()[2], at + "/2");
            made.outTangent = number(key.AsArray()[3], at + "/3");
            // A single key with four members decides for the whole curve. Keys with two members in
            // the same curve then keep the default tangents of CurveKey.
            hasTangents = true;
        }
        if (!keys.empty() && made.time <= keys.back().time) fail(at + "/0", "expected times that rise");
        // Overwrites tangents that the key itself gave, so a stepped curve ignores them.
        if (stepped) made.inTangent = made.outTangent = std::numeric_limits<float>::infinity();
        keys.push_back(made);
    }
    // [[0, 0], [1, 1]] has no tangents and goes to Curve::Linear. Stepped keys take the plain
    // constructor, which receives the infinite tangents set above.
    return hasTangents || stepped ? Curve(std::move(keys)) : Curve::Linear(std::move(keys));
}

// Each curve passes the same steps: its members are checked, its property is looked up, its track
// is found or made, and its keys are read. An object without "curves" gives a clip with no tracks
// and, unless "length" says otherwise, a length of 0.
std::shared_ptr<AnimationClip> AnimationClip::Parse(
    std::string_view text, std::string_view place,
    const std::function<AssetPtr(std::string_view, std::string_view)>& resolve) {
    const ClipReader reader(place, resolve);
    Json json;
    try {
        json = Json::Parse(text);
    } catch (const JsonError& error) {
        throw AssetError(Format("{0}: {1}", place, error.what()));
    }
    if (!json.IsObject()) reader.Fail("/", "expected an object with curves");
    // Unknown members are refused, so that a misspelt "lop" is an error and not a clip that
    // quietly fails to loop.
    for (const auto& [member, value] : json.AsObject()) {
        if (member != "length" && member != "loop" && member != "curves") {
            reader.Fail("/" + member, "unknown member; expected length, loop or curves");
        }
    }
    auto clip = std::make_shared<AnimationClip>();
    if (const Json* loop = json.Find("loop")) {
        if (!loop->IsBool()) reader.Fail("/loop", "expected true or false");
        clip->loop = loop->AsBool();
    }
    const Json* curves = json.Find("curves");
    if (curves && !curves->IsArray()) reader.Fail("/curves", "expected an array of curves");
    float lastKey = 0;
    // `curves` is null when the member is missing, so it is tested before each use in the
    // condition.
    for (size_t index = 0; curves && index < curves->AsArray().size(); ++index) {
        const Json& curve = curves->AsArray()[index];
        const std::string where = "/curves/" + std::to_string(index);
        if (!curve.IsObject()) reader.Fail(where, "expected an object with a property and keys");
        for (const auto& [member, value] : curve.AsObject()) {
            if (member != "path" && member != "component" && member != "property" && member != "keys" &&
                member != "sprites") {
                reader.Fail(where + "/" + member,
                            "unknown member; expected path, component, property, keys or sprites");
            }
        }
        const Json* path = curve.Find("path");
        if (path && !path->IsString()) reader.Fail(where + "/path", "expected the path of a node");
        const Json* name = curve.Find("property");
        if (!name || !name->IsString()) reader.Fail(where + "/property", "expected a property's name");
        // Still null after the loop when no name matches. The names in the table are distinct, so
        // it does not matter that the loop runs on after a match.
        const Property* property = nullptr;
        for (const Property& known : PROPERTIES) {
            if (known.name == name->AsString()) property = &known;
        }
        if (!property) {
            reader.Fail(where + "/property",
                        Format("unknown property \"{0}\"; expected {1}", name->AsString(), PROPERTY_LIST));
        }
        std::string component;
        if (property->onComponent) {
            const Json* named = curve.Find("component");
            if (!named || !named->IsString()) reader.Fail(where + "/component", "expected a component class");
            component = named->AsString();
            const AnimatedComponents::Access* access = AnimatedComponents::Find(component);
            // A class may be registered with only some of its functions, so the setter for this
            // kind of property is tested: setSprite for a sprite, setColor for a colour.
            if (!access ||
                !(property->kind == AnimatedKind::Sprite ? bool(access->setSprite) : bool(access->setColor))) {
                reader.Fail(where + "/component",
                            Format("the class \"{0}\" has no animated {1}", component, property->name));
            }
        } else if (curve.Find("component")) {
            // Dropping the member silently would mislead the author, since the curve would drive
            // the node and not the component named.
            reader.Fail(where + "/component", "a node's own property takes no component");
        }
        // Channels of one property of one node join one track.
        const std::string trackPath = path ? path->AsString() : "";
        Track* track = nullptr;
        // "localPosition.x" and "localPosition.y" of one node find the same track and fill its
        // channels 0 and 1. A different path, component or kind gives a track of its own.
        for (Track& existing : clip->tracks) {
            if (existing.path == trackPath && existing.component == component && existing.kind == property->kind) {
                track = &existing;
            }
        }
        // Sprite and active have one channel each, so a track that already exists means a second
        // curve for the same property.
        if (!track || property->kind == AnimatedKind::Sprite || property->kind == AnimatedKind::Active) {
            if (track) reader.Fail(where + "/property", "the property is animated twice");
            // Adding a track can move the others in memory, so this pointer holds only for the
            // current curve and is looked up again for the next.
            track = &clip->tracks.emplace_back(Track{trackPath, component, property->kind, {}, {}});
        }
        if (property->kind == AnimatedKind::Sprite) {
            const Json* keys = curve.Find("sprites");
            if (!keys) reader.Fail(where + "/sprites", "expected the keys of a sprite");
            track->sprites = reader.Sprites(*keys, where + "/sprites");
            lastKey = std::max(lastKey, track->sprites.back().time);
        } else {
            const Json* keys = curve.Find("keys");
            if (!keys) reader.Fail(where + "/keys", "expected keys");
            auto& channel = track->channels[static_cast<size_t>(property->channel)];
            // The slot is empty until a curve fills it. A second "color.r" for the same component
            // ends here, while "color.g" takes a slot of its own.
            if (channel) reader.Fail(where + "/property", "the property is animated twice");
            // Active is the one kind read as stepped.
            channel = reader.Keys(*keys, where + "/keys", property->kind == AnimatedKind::Active);
            lastKey = std::max(lastKey, channel->duration());
        }
    }
    // Without a "length", the clip lasts as long as its longest curve: curves that end at 0.5 and
    // 2 give 2. It starts from 0, so it cannot be negative.
    clip->length = lastKey;
    if (const Json* length = json.Find("length")) {
        // A given length replaces the computed one even when keys lie beyond it. Zero is allowed.
        clip->length = reader.Number(*length, "/length");
        if (clip->length < 0) reader.Fail("/length", "expected a length of 0 or more");
    }
    return clip;
}

// Registering a name again replaces the earlier functions.
void AnimatedComponents::Register(std::string className, Access access) {
    Accesses().insert_or_assign(std::move(className), std::move(access));
}

// Gives null for a class that was never registered, which Parse reports as having no such animated
// property. The pointer leads into the registry and not to a copy.
const AnimatedComponents::Access* AnimatedComponents::Find(std::string_view className) {
    auto& accesses = Accesses();
    const auto found = accesses.find(className);
    return found == accesses.end() ? nullptr : &found->second;
}

namespace {

// Exists for its constructor, which ties the asset kind "clip" to the parser at program start. The
// source supplies the resolver, so sprite names in a clip are looked up in the way its loader
// decides.
const AssetKindRegistration clips("clip", [](const AssetSource& source) -> AssetPtr {
    return AnimationClip::Parse(source.bytes, source.place, source.resolve);
});

}  // namespace

}  // namespace stage
