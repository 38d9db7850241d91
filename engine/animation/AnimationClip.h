#pragma once

#include "engine/animation/AnimationTrack.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lumora {

// Keyframed tracks played together. A resource "<path>.anim.json" of this form:
//   {
//     "length": 0.5,            seconds; optional, the last keyframe's time when absent
//     "loop": false,            optional
//     "tracks": [
//       {"path": "",   "property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]},
//                                                        {"time": 0.5, "value": [0, 1, 1]}]},
//       {"path": "Face", "property": "color",    "keys": [{"time": 0, "value": "#FFFFFF00"}]}
//     ]
//   }
// "path" is a descendant of the animated object ("" or absent: the object itself); "property" is
// localPosition, localEulerAngles (degrees), localScale or color; transform values are two or
// three numbers, colours are written as elsewhere in the data. Key times never go down.
class AnimationClip {
public:
    std::string name; // the resource path's last part: "Anim/Card/Flip" is "Flip"
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    // Throws DataError naming the file and the place of the first problem.
    static AnimationClip fromJson(const nlohmann::json& document, const std::string& file, std::string name);

    // The clip time shown after `elapsed` seconds of play: wrapped when looping, held at the end
    // otherwise. A looping clip that has played a whole number of times shows its last frame.
    float timeAt(double elapsed) const;
};

} // namespace lumora
