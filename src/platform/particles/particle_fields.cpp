/*
 * Reads curves, gradients and min-max values from JSON into fields. Each loader checks the shape
 * of its input and reports a fault through the FieldLoader, whose Enter and Leave keep track of
 * the place within the JSON that the message refers to.
 */
#include "platform/particles/particle_fields.h"

#include <cmath>

#include "platform/animation/animation_clip.h"
#include "platform/particles/particle_system.h"

namespace stage {

void FieldCodec<Curve>::Load(const Json& json, Curve& value, FieldLoader& loader) {
    value = ReadCurveKeys(json, false, [&](const std::string& pointer, std::string_view what) {
        // The pointer below the curve, "/1/0", as steps of the loader's place.
        for (size_t at = 0; at < pointer.size();) {
            // For "/1/0" the first pass enters "1" and moves to the second slash; the next finds
            // no further slash, takes the end of the text instead and enters "0".
            const size_t next = std::min(pointer.find('/', at + 1), pointer.size());
            loader.Enter(pointer.substr(at + 1, next - at - 1));
            at = next;
        }
        loader.Fail(what);
    });
}

void FieldCodec<Gradient>::Load(const Json& json, Gradient& value, FieldLoader& loader) {
    if (!json.IsArray() || json.AsArray().empty()) loader.Fail("expected an array of keys [time, colour]");
    std::vector<GradientKey> keys;
    for (size_t index = 0; index < json.AsArray().size(); ++index) {
        const Json& key = json.AsArray()[index];
        loader.Enter(std::to_string(index));
        if (!key.IsArray() || key.AsArray().size() != 2 || !key.AsArray()[0].IsNumber()) {
            loader.Fail("expected [time, colour]");
        }
        GradientKey made{key.AsArray()[0].AsFloat(), {}};
        // Equal times are refused too: with 0, 0.5, 0.5 the third key fails.
        if (!keys.empty() && made.time <= keys.back().time) loader.Fail("expected times that rise");
        // The colour is the second element, so a fault in it is placed at, say, 2 then 1. Both
        // steps are left again before the next key.
        loader.Enter("1");
        FieldCodec<Color>::Load(key.AsArray()[1], made.color, loader);
        loader.Leave();
        loader.Leave();
        keys.push_back(made);
    }
    value = Gradient(std::move(keys));
}

void FieldCodec<MinMax>::Load(const Json& json, MinMax& value, FieldLoader& loader) {
    if (json.IsNumber()) {
        value = MinMax(json.AsFloat());
    } else if (json.IsArray() && json.AsArray().size() == 2 && json.AsArray()[0].IsNumber() &&
               json.AsArray()[1].IsNumber()) {
        value = MinMax(json.AsArray()[0].AsFloat(), json.AsArray()[1].AsFloat());
    } else {
        loader.Fail("expected a number or [min, max], found " + json.Dump());
    }
    // JSON cannot write infinity, but a number such as 1e39 is beyond the range of a float.
    if (!std::isfinite(value.min) || !std::isfinite(value.max)) loader.Fail("expected finite numbers");
}

}  // namespace stage
