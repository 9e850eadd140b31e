#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/render/sprite.h"

namespace stage {

class Component;

/// What a track of a clip animates on the node at its path.
enum class AnimatedKind { LocalPosition, LocalEulerAngles, LocalScale, Color, Active, Sprite };

/// Keyed values over the seconds of a clip: a node's placement, a component's colour or sprite, a node's activity.
/// Read from `Name.clip.json` (docs/content.md). Shared like any asset. Main thread only.
class AnimationClip : public Asset {
public:
    struct SpriteKey {
        float time = 0;
        std::shared_ptr<Sprite> sprite;
    };
    /// One animated property of one node. Vectors and colours keep a curve for each animated channel (x, y, z or r,
    /// g, b, a) and leave the others as they find them; activity is a stepped curve read as on above 0.5; sprites
    /// hold each key's sprite until the next key.
    struct Track {
        /// Below the animator's node, "" being that node itself.
        std::string path;
        /// The component class, for colours and sprites.
        std::string component;
        AnimatedKind kind = AnimatedKind::LocalPosition;
        std::array<std::optional<Curve>, 4> channels;
        std::vector<SpriteKey> sprites;
    };

    /// In seconds; never below 0.
    float length = 0;
    /// A state of a looping clip starts over at its end; any other holds its last values.
    bool loop = false;
    std::vector<Track> tracks;

    /// Reads a clip file; throws AssetError naming `place` and the JSON pointer of the fault. `resolve` finds the
    /// sprites that the clip shows.
    static std::shared_ptr<AnimationClip> Parse(
        std::string_view text, std::string_view place,
        const std::function<AssetPtr(std::string_view, std::string_view)>& resolve);
};

class Json;

/// Reads the keys of a curve: `[time, value]` or `[time, value, inTangent, outTangent]`, times rising. Keys of two
/// numbers alone make straight segments; `stepped` makes each key hold until the next. `fail` is given the JSON
/// pointer of the fault below `json` and what is wrong, and must throw.
Curve ReadCurveKeys(const Json& json, bool stepped,
                    const std::function<void(const std::string& pointer, std::string_view what)>& fail);

/// How clips reach the colour and the sprite of component classes by the names that content gives them. The sprite
/// renderer's are known; other drawing components register their own from their .cpp file.
class AnimatedComponents {
public:
    struct Access {
        std::function<Color(const Component&)> getColor;
        std::function<void(Component&, const Color&)> setColor;
        std::function<void(Component&, const std::shared_ptr<Sprite>&)> setSprite;
    };

    static void Register(std::string className, Access access);
    /// Null when the class has nothing that clips animate.
    static const Access* Find(std::string_view className);
};

}  // namespace stage
