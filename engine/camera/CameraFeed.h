#pragma once

#include "engine/camera/CameraSource.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumora {

class Engine;

// The app's cameras (a device may have several, or none) and the one in use, run while something
// on screen holds it; this engine frame's picture and a texture of it. Every reader in a frame
// sees the same picture, taken from the source the first time the frame asks. Main thread only.
class CameraFeed {
public:
    // A held camera that sends no new picture for this long (engine clock) has failed.
    static constexpr double kSilenceLimit = 3.0;

    // `source` may be null: the app runs without a camera.
    CameraFeed(Engine& engine, std::unique_ptr<CameraSource> source);
    // Every camera of the device, in the device's order; the first is in use until use() says otherwise.
    CameraFeed(Engine& engine, std::vector<std::unique_ptr<CameraSource>> sources);
    ~CameraFeed();
    CameraFeed(const CameraFeed&) = delete;
    CameraFeed& operator=(const CameraFeed&) = delete;

    // The camera in use; null without one.
    CameraSource* source() const { return source_; }
    // The cameras the app may use, in the device's order.
    std::vector<CameraInfo> cameras() const;
    // Puts the named camera in use (reopened at once when the camera is held); false, and nothing
    // changes, when no camera has that name.
    bool use(const std::string& name);

    // The camera is opened at the first hold and closed at the last release.
    void hold();
    void release();
    bool held() const { return holders_ > 0; }

    // This frame's picture (empty before the first one, or while nothing holds the camera).
    const CameraFrame& frame();
    // The picture as a texture on the engine's renderer; null without one or before the first picture.
    std::shared_ptr<Texture> texture();
    // True while held when there is no camera, it could not be opened, or it has been silent
    // for kSilenceLimit seconds.
    bool failed();

private:
    void fetch();
    void open();
    void close();
    double now() const;

    Engine& engine_;
    std::vector<std::unique_ptr<CameraSource>> sources_;
    CameraSource* source_ = nullptr;
    int holders_ = 0;
    bool openFailed_ = false;
    double lastNews_ = 0; // when the hold began or the last new picture came
    std::uint64_t fetchedInFrame_ = 0;
    CameraFrame frame_;
    std::shared_ptr<Texture> texture_;
    std::uint64_t textureNumber_ = 0;
    std::vector<std::uint8_t> rgba_;
};

} // namespace lumora
