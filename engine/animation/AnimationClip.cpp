/*
 * Turns a parsed JSON document into an AnimationClip and maps play time to clip time. Loading goes
 * from clip to track to key, each level with its own JsonObjectReader that knows its place in the
 * file, so an error points at the exact element. The checks made here, above all that key times
 * never go down, are what AnimationTrack::sample relies on later.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/animation/JsonObjectReader.h"

#include <algorithm>
#include <cmath>

namespace lumora {
namespace {
AnimatedProperty propertyNamed(const std::string& name, const JsonObjectReader& reader) {
    if (name == "localPosition") {
        return AnimatedProperty::LocalPosition;
    }
    if (name == "localEulerAngles") {
        return AnimatedProperty::LocalEulerAngles;
    }
    if (name == "localScale") {
        return AnimatedProperty::LocalScale;
    }
    if (name == "color") {
        return AnimatedProperty::Color;
    }
    // Nothing is returned after this call, so fail must leave by throwing.
    reader.fail("unknown property \"" + name + "\" (localPosition, localEulerAngles, localScale or color)");
}

Keyframe readKey(JsonObjectReader& reader, AnimatedProperty property) {
    Keyframe key;
    reader.required("time", key.time);
    if (property == AnimatedProperty::Color) {
        Color c;
        reader.required("value", c);
        key.value = {c.r, c.g, c.b, c.a};
    } else {
        Vec3 v;
        reader.required("value", v);
        key.value = {v.x, v.y, v.z, 0};
    }
    return key;
}

AnimationTrack readTrack(const nlohmann::json& node, const std::string& file, const std::string& place) {
    JsonObjectReader reader(node, file, place, {"path", "property", "keys"});
    AnimationTrack track;
    reader.optional("path", track.path);
    std::string property;
    reader.required("property", property);
    // Resolved before the keys are read, because it decides whether their values are parsed as
    // colours or as vectors.
    track.property = propertyNamed(property, reader);
    const nlohmann::json& keys = reader.list("keys");
    if (keys.empty()) {
        reader.fail("a track needs at least one key");
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        JsonObjectReader keyReader(keys[i], file, place + ".keys[" + std::to_string(i) + "]",
                                   {"time", "value"});
        const Keyframe key = readKey(keyReader, track.property);
        // Equal times pass and make a jump: with two keys at 0.5, the value runs up to the first
        // and continues from the second.
        if (!track.keys.empty() && key.time < track.keys.back().time) {
            keyReader.fail("key times go down: " + std::to_string(key.time) + " after " +
                           std::to_string(track.keys.back().time));
        }
        track.keys.push_back(key);
    }
    return track;
}
} // namespace

AnimationClip AnimationClip::fromJson(const nlohmann::json& document, const std::string& file,
                                      std::string name) {
    JsonObjectReader reader(document, file, "", {"length", "loop", "tracks"});
    AnimationClip clip;
    clip.name = std::move(name);
    reader.optional("loop", clip.loop);
    const nlohmann::json& tracks = reader.list("tracks");
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        clip.tracks.push_back(readTrack(tracks[i], file, "tracks[" + std::to_string(i) + "]"));
        clip.length = std::max(clip.length, clip.tracks.back().lastTime());
    }
    // A written length wins over the one gathered from the tracks, even when shorter: with length
    // 0.5, a key at 0.8 is never reached.
    if (reader.has("length")) {
        reader.required("length", clip.length);
        // Written as a negation so that NaN is refused too.
        if (!(clip.length >= 0)) {
            reader.fail("the length must not be negative");
        }
    }
    return clip;
}

float AnimationClip::timeAt(double elapsed) const {
    if (!(length > 0) || elapsed <= 0) {
        return elapsed <= 0 ? 0 : length;
    }
    if (!loop) {
        return elapsed >= length ? length : static_cast<float>(elapsed);
    }
    // With length 0.5, 1.2 seconds gives 0.2. Elapsed is above zero here, so a remainder of 0
    // means whole plays were completed: 1.0 gives 0.5, not 0.
    const double wrapped = std::fmod(elapsed, static_cast<double>(length));
    return wrapped == 0 ? length : static_cast<float>(wrapped);
}

} // namespace lumora
