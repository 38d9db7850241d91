/*
 * Turns the text of the --camera option into a CameraChoice and builds the matching source from
 * it. parse() checks only the text; pages and devices are first looked for in makeCamera(), so a
 * well-formed choice can still fail there. The virtual camera has a helper for each stage, and the
 * second relies on the motion name the first has checked.
 */
#include "engine/camera/CameraChoice.h"

#include "engine/camera/FileCamera.h"
#include "engine/camera/OpenCvLog.h"
#include "engine/camera/PrintedPage.h"
#include "engine/camera/VirtualCameraSource.h"
#include "engine/camera/Webcam.h"
#include "engine/core/Log.h"

#include <stdexcept>

namespace lumora {
namespace {

constexpr const char* kChoices = "auto, none, virtual:PAGE[:PATH] or file:PATH";

// Being noreturn lets parse() end in a call to this without returning a value.
[[noreturn]] void badChoice(const std::string& text, const std::string& why) {
    throw std::invalid_argument("--camera " + text + ": " + why + " (choose " + kChoices + ")");
}

CameraChoice parseVirtual(const std::string& text, const std::string& rest) {
    CameraChoice choice;
    choice.kind = CameraChoice::Kind::Virtual;
    // For "virtual:2:slide" rest is "2:slide", giving page "2" and motion "slide". Without a
    // colon, substr up to npos takes all of rest as the page.
    const auto colon = rest.find(':');
    const std::string page = rest.substr(0, colon);
    if (page != "1" && page != "2" && page != "3") {
        badChoice(text, "the virtual camera films page 1, 2 or 3");
    }
    // The check above leaves a single digit, so '2' - '0' gives 2.
    choice.page = page[0] - '0';
    choice.motion = colon == std::string::npos ? "still" : rest.substr(colon + 1);
    if (!cameraScriptNamed(choice.motion)) {
        badChoice(text, "the virtual camera moves along still, slide, orbit, covered, page-free or no-camera");
    }
    return choice;
}

std::unique_ptr<CameraSource> makeVirtualCamera(const CameraChoice& choice, const std::filesystem::path& printFolder) {
    PrintedPage page;
    try {
        // A runtime_error from loading is rethrown with the option's name in front; other
        // exception types pass through unchanged.
        page = PrintedPage::load(printFolder, choice.page);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string("--camera virtual: ") + e.what());
    }
    VirtualCameraSettings settings;
    // Dereferenced without a test because parseVirtual() accepts only names that are found. A
    // choice filled in by hand must keep to that too.
    settings.script = *cameraScriptNamed(choice.motion);
    settings.pageWidth = page.width;
    return std::make_unique<VirtualCameraSource>("virtual:" + std::to_string(choice.page) + ":" + choice.motion,
                                                 std::move(page.picture), std::move(settings));
}

} // namespace

CameraChoice CameraChoice::parse(const std::string& text) {
    CameraChoice choice;
    if (text == "auto") {
        return choice;
    }
    if (text == "none") {
        choice.kind = Kind::None;
        return choice;
    }
    if (text.rfind("virtual:", 0) == 0) {
        return parseVirtual(text, text.substr(8));
    }
    // The size test rejects a bare "file:" with no path, which then falls through to the unknown
    // camera error.
    if (text.rfind("file:", 0) == 0 && text.size() > 5) {
        choice.kind = Kind::File;
        choice.path = text.substr(5);
        return choice;
    }
    badChoice(text, "unknown camera");
}

std::unique_ptr<CameraSource> makeCamera(const CameraChoice& choice, const std::filesystem::path& contentRoot) {
    silenceOpenCvLog();
    switch (choice.kind) {
    case CameraChoice::Kind::Auto: {
        auto webcams = listWebcams();
        if (webcams.empty()) {
            Log::info("camera: no webcam found, running without a camera");
            return nullptr;
        }
        return std::make_unique<Webcam>(webcams.front());
    }
    case CameraChoice::Kind::None:
        return nullptr;
    case CameraChoice::Kind::File:
        return std::make_unique<FileCamera>(choice.path, FileCamera::Options{.fps = 30, .loop = true});
    case CameraChoice::Kind::Virtual:
        // The virtual camera is built after the switch, so the function also ends in a return for
        // the compiler.
        break;
    }
    return makeVirtualCamera(choice, contentRoot / "print");
}

} // namespace lumora
