/*
 * Runs the image tracker over recorded frames and writes a JSON line for each new frame. Arguments
 * are parsed first, then the targets load, the frames open and the output is chosen, so an
 * unreadable recording ends the run before an output file is touched. One tracker then sees the
 * frames in order, and the time of each call goes into that frame's line.
 */
#include "app/main/TrackCommand.h"

#include "engine/camera/FileCamera.h"
#include "engine/camera/OpenCvLog.h"
#include "engine/tracking/ImageTracker.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumora::app {
namespace {
struct TrackOptions {
    std::vector<std::filesystem::path> targets;
    std::filesystem::path frames;
    std::filesystem::path out;
};

// Starts at argv[first]. Options and targets may be mixed in any order, and a repeated option
// keeps its last value.
TrackOptions parse(int argc, char** argv, int first) {
    TrackOptions o;
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" || arg == "--out") {
            if (i + 1 >= argc) {
                throw std::invalid_argument(arg + " needs a value");
            }
            (arg == "--frames" ? o.frames : o.out) = argv[++i];
        } else if (arg.starts_with("--")) {
            throw std::invalid_argument("unknown option " + arg);
        } else {
            o.targets.emplace_back(arg);
        }
    }
    // A missing --out is allowed: the path stays empty, which later selects standard output.
    if (o.targets.empty() || o.frames.empty()) {
        throw std::invalid_argument("usage: lumora-app track TARGET.png [TARGET.png ...] --frames DIR|VIDEO [--out FILE]");
    }
    return o;
}

// To `decimals` places, as the nearest double to the decimal (so it is written that short).
double rounded(double v, int decimals) {
    // With 12.3456 and 2 places, 1234.56 rounds to 1235 and gives 12.35. Halves round away from
    // zero.
    const double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

nlohmann::ordered_json line(const std::string& name, const TrackResult& r, double ms) {
    nlohmann::ordered_json j;
    j["frame"] = name;
    // Without a match the key is still written, as null, so each line has the same four keys.
    j["target"] = r.target ? nlohmann::ordered_json(*r.target) : nlohmann::ordered_json(nullptr);
    if (r.corners) {
        auto corners = nlohmann::ordered_json::array();
        for (const cv::Point2f p : *r.corners) {
            corners.push_back({rounded(p.x, 2), rounded(p.y, 2)});
        }
        j["corners"] = corners;
    } else {
        j["corners"] = nullptr;
    }
    j["ms"] = rounded(ms, 3);
    return j;
}
} // namespace

int trackCommand(int argc, char** argv, int first) {
    const TrackOptions o = parse(argc, argv, first);
    silenceOpenCvLog();
    std::vector<ImageTarget> targets;
    for (const auto& t : o.targets) {
        targets.push_back(ImageTarget::load(t, 1));
    }
    FileCamera frames(o.frames);
    if (!frames.open()) {
        throw std::runtime_error("track: cannot read frames from " + o.frames.string());
    }
    std::ofstream file;
    if (!o.out.empty()) {
        // Opening empties an existing file, which is why the targets and frames are opened before
        // it.
        file.open(o.out);
        if (!file) {
            throw std::runtime_error("track: cannot write " + o.out.string());
        }
    }
    std::ostream& out = o.out.empty() ? std::cout : file;
    ImageTracker tracker(std::move(targets));
    std::uint64_t shown = 0;
    // Each step asks for the next frame; a recording that stops sending (an unreadable frame) ends the run.
    for (std::uint64_t step = 0, idle = 0; !frames.finished() && idle < 30; ++step) {
        // Asks for the middle of a frame's time slot, away from the edges where rounding could
        // pick a neighbour: at 25 frames per second, 0.02 s, then 0.06 s.
        const CameraFrame frame = frames.latestFrame((static_cast<double>(step) + 0.5) / frames.fps());
        // Numbers count from 1, so 0 in shown means no frame yet. Only 30 misses in a row end the
        // run, since a new frame resets idle.
        if (frame.empty() || frame.number == shown) {
            ++idle;
            continue;
        }
        idle = 0;
        shown = frame.number;
        const std::uint64_t index = frame.number - 1;
        const std::string name = index < frames.pictures().size() ? frames.pictures()[index].filename().string()
                                                                  : "frame_" + std::to_string(index);
        // The clock starts once the frame is in hand, so ms covers the tracker alone, not reading
        // the picture.
        const auto start = std::chrono::steady_clock::now();
        const TrackResult& result = tracker.process(frame.image, frame.time);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        out << line(name, result, ms).dump() << '\n';
    }
    // Pushes out buffered text first, so that a late write error, such as a full disk, shows in
    // the check below.
    out.flush();
    if (!out) {
        throw std::runtime_error("track: writing the results failed");
    }
    return 0;
}

} // namespace lumora::app
