#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumora {

class Engine;
class Renderer;

// Saves the whole screen as a PNG once the frame under way has been drawn.
class ScreenCapture {
public:
    // The file written, or nothing when the picture could not be saved (then no file is left).
    using Done = std::function<void(const std::optional<std::filesystem::path>&)>;

    virtual ~ScreenCapture() = default;
    // Saves into `folder` as `stem`.png, or stem_2.png, stem_3.png ... when the name is taken.
    virtual void capture(const std::filesystem::path& folder, const std::string& stem, Done done = {}) = 0;
};

// Reads the renderer's finished frame and writes it as a new file that appears whole or not at all.
class RendererScreenCapture final : public ScreenCapture {
public:
    RendererScreenCapture(Engine& engine, Renderer& renderer) : engine_(engine), renderer_(renderer) {}
    void capture(const std::filesystem::path& folder, const std::string& stem, Done done) override;

private:
    Engine& engine_;
    Renderer& renderer_;
};

// For tests: records each request and answers it with `answer` (nothing: a failed write).
class RecordingScreenCapture final : public ScreenCapture {
public:
    struct Request {
        std::filesystem::path folder;
        std::string stem;
    };
    void capture(const std::filesystem::path& folder, const std::string& stem, Done done) override {
        requests.push_back({folder, stem});
        if (done) {
            done(answer);
        }
    }

    std::vector<Request> requests;
    std::optional<std::filesystem::path> answer;
};

} // namespace lumora
