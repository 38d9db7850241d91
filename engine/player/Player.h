#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Vec2.h"

#include <filesystem>
#include <future>
#include <string>
#include <vector>

namespace lumora {

// Drives a running engine the way a child would, on the virtual clock: time passes, the
// pointer presses, moves and releases, text is typed, screenshots are taken.
class Player {
public:
    explicit Player(Engine& engine) : engine_(engine) {}

    void advance(double seconds);
    void frames(int count);

    void press(Vec2 screen);
    void release(Vec2 screen);
    void moveTo(Vec2 screen);
    void tap(Vec2 screen);
    // The centre of an object on screen: its UI rectangle, or its position through the main camera.
    Vec2 screenPointOf(const SceneObject& object) const;
    // Looks an object up by path or name in the active scene (inactive ones included); throws when absent.
    SceneObject& object(const std::string& path) const;
    void tap(const std::string& path);
    // Presses on one object, moves in small steps onto the other, holds a moment and releases.
    void drag(const std::string& fromPath, const std::string& toPath);
    void drag(Vec2 from, Vec2 to);
    // Presses on the first point, moves through the others in small steps, releases on the last:
    // a finger drawing a line.
    void stroke(const std::vector<Vec2>& points);
    void type(const std::string& text);
    void backspace(int count = 1);
    // Presses a key that is not text (Back, Enter, Tab, the arrows ...) `count` times, then runs a frame.
    void key(KeyInput::Kind kind, int count = 1);

    // Runs one frame and saves it.
    bool screenshot(const std::filesystem::path& file);
    // Runs one frame and saves it on a worker thread while play goes on; false when nothing can
    // capture frames. finishScreenshots() waits for them all.
    bool screenshotInBackground(const std::filesystem::path& file);
    // The screenshots taken in the background that could not be written.
    std::vector<std::filesystem::path> finishScreenshots();

    // Steps frames until the condition holds or `timeoutSeconds` of game time pass.
    bool advanceUntil(const std::function<bool()>& condition, double timeoutSeconds);

    // Where a non-UI object appears on screen (the 3D module fills it in with the main camera).
    std::function<Vec2(const SceneObject&)> projectToScreen;

private:
    struct PendingShot {
        std::filesystem::path file;
        std::future<bool> written;
    };
    static constexpr std::size_t maxPendingShots = 4; // bounds the frames held in memory

    Engine& engine_;
    std::vector<PendingShot> pending_;
    std::vector<std::filesystem::path> failedShots_;
};

} // namespace lumora
