#pragma once

#include "engine/camera/CameraSource.h"

#include <filesystem>
#include <memory>
#include <string>

namespace lumora {

// Which camera the app runs with, as the command line names it:
//   auto                   the first webcam, else none
//   none                   no camera (the AR screens fall back on their camera-free twins)
//   virtual:PAGE[:PATH]    the virtual camera over printed page PAGE (1, 2, 3) moving along PATH
//                          (still, slide, orbit, covered, page-free, no-camera; default still)
//   file:PATH              a folder of frames or a video file, looped
struct CameraChoice {
    enum class Kind { Auto, None, Virtual, File };
    Kind kind = Kind::Auto;
    int page = 0;          // virtual
    std::string motion;    // virtual
    std::filesystem::path path; // file

    // Throws std::invalid_argument naming what is wrong.
    static CameraChoice parse(const std::string& text);
};

// The source for a choice; null for none, and for auto on a machine without a webcam. Printed
// pages are read from `contentRoot`/print.
std::unique_ptr<CameraSource> makeCamera(const CameraChoice& choice, const std::filesystem::path& contentRoot);

} // namespace lumora
