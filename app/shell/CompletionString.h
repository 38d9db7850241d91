#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lumora::app {

// Completion strings: "S"/"N" flags joined by "|" ("S|N|N"), no separator after the last.
class CompletionString {
public:
    CompletionString() = delete;

    static std::string allNotDone(int flags);
    // `stored` with flag `index` set to "S", always `flags` fields long; a missing field reads
    // as "N", and an index outside 0..flags-1 changes nothing.
    static std::string markDone(const std::string& stored, int flags, int index);
    // Flag `index` of `stored` is an explicit "S"; a missing, empty or short string reads as not done.
    static bool isDone(const std::string& stored, int index);
    // The same reading of a string already split at its "|".
    static bool isDone(const std::vector<std::string>& fields, std::size_t index);
};

} // namespace lumora::app
