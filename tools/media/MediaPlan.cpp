/*
 * Keeps an ordered list of files with the functions that make them, and walks it to build or to
 * check. Building stops at the first failure and leaves the files already made in place, whereas
 * checking goes through the whole list and gathers the problems.
 */
#include "tools/media/MediaPlan.h"

#include "tools/media/ResourceProbe.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

namespace lumora::media {

void MediaPlan::add(std::string file, Maker make) {
    if (file.empty() || !make) throw std::invalid_argument("MediaPlan::add needs a file and a maker");
    // Compares paths as text, so the same file spelled in two ways would not be noticed.
    if (std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return i.file == file; }))
        throw std::logic_error("media file planned twice: " + file);
    items_.push_back({std::move(file), std::move(make)});
}

int MediaPlan::build(const std::filesystem::path& contentFolder, bool verbose) const {
    int written = 0;
    for (const auto& item : items_) {
        const auto target = contentFolder / item.file;
        std::filesystem::create_directories(target.parent_path());
        try {
            item.make(target);
        } catch (const std::exception& e) {
            // Rethrown with the planned path in front, since a maker's own message may not say
            // which file it was making.
            throw std::runtime_error("making " + item.file + ": " + e.what());
        }
        if (verbose) std::cout << "  " << item.file << "\n";
        ++written;
    }
    return written;
}

std::vector<std::string> MediaPlan::check(const std::filesystem::path& contentFolder) const {
    std::vector<std::string> problems;
    for (const auto& item : items_) {
        const std::string problem = ResourceProbe::problem(contentFolder / item.file);
        if (!problem.empty()) problems.push_back(item.file + ": " + problem);
    }
    return problems;
}

} // namespace lumora::media
