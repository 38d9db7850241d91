#pragma once

#include "engine/camera/CameraFeed.h"
#include "engine/device/StorageFolder.h"
#include "engine/render/ImagePixels.h"
#include "tests/app/shell/ShellFixture.h"

#include <opencv2/core.hpp>

#include <array>
#include <memory>
#include <vector>

namespace lumora::app::testing {

// A camera that sends one still picture of a single colour.
class StillCamera final : public CameraSource {
public:
    StillCamera(std::string name, bool front, cv::Scalar bgr) : info_{std::move(name), front}, bgr_(bgr) {}
    const CameraInfo& info() const override { return info_; }
    bool open() override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    CameraFrame latestFrame(double now) override {
        return {cv::Mat(48, 64, CV_8UC3, bgr_), now, 1};
    }

private:
    CameraInfo info_;
    cv::Scalar bgr_;
    bool open_ = false;
};

// The whole app, headless, on a fresh data folder, with the cameras a test gives (none at first,
// whatever the machine has).
class PhotosFixture : public ShellFixture {
protected:
    PhotosFixture() : ShellFixture("MenuPrincipal") {}

    void SetUp() override {
        ShellFixture::SetUp();
        useCameras({});
    }
    void useCameras(std::vector<std::unique_ptr<CameraSource>> cameras) {
        engine().provide(std::make_shared<CameraFeed>(engine(), std::move(cameras)));
    }
    void abre(const std::string& cena) {
        engine().scenes().load(cena);
        player().frames(2);
        ASSERT_EQ(engine().activeScene().name(), cena);
    }
    std::filesystem::path pasta() { return engine().service<StorageFolder>().root(); }
    std::vector<std::string> fotos() { return engine().service<StorageFolder>().list("*.png"); }

    // The colour at a screen point (origin bottom-left) of a picture the size of the screen.
    static std::array<int, 3> cor(const ImagePixels& p, Vec2 at) {
        const auto x = static_cast<std::size_t>(at.x);
        const auto y = static_cast<std::size_t>(static_cast<float>(p.height) - 1 - at.y);
        const std::size_t i = (y * static_cast<std::size_t>(p.width) + x) * 4;
        return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
    }
};

} // namespace lumora::app::testing
