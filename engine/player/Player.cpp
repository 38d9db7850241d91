/*
 * Turns player actions into queued input and engine frames. The pointer and key methods push their
 * events and then run a frame, so that the game handles one action before the next is queued;
 * taps, drags and strokes are built from them. Actions that name an object go through object and
 * screenPointOf to get a point. Background screenshots collect in pending_ and their failures in
 * failedShots_, until finishScreenshots empties both.
 */
#include "engine/player/Player.h"

#include "engine/core/FrameCapture.h"
#include "engine/core/Scene.h"

#include <stdexcept>
#include <utility>

namespace lumora {
namespace {
constexpr int dragSteps = 12;
} // namespace

void Player::advance(double seconds) { engine_.advance(seconds); }

void Player::frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine_.runFrame();
    }
}

void Player::press(Vec2 screen) {
    engine_.input().push(PointerSample{PointerSample::Phase::Down, 0, screen});
    engine_.runFrame();
}

void Player::release(Vec2 screen) {
    engine_.input().push(PointerSample{PointerSample::Phase::Up, 0, screen});
    engine_.runFrame();
}

void Player::moveTo(Vec2 screen) {
    engine_.input().push(PointerSample{PointerSample::Phase::Move, 0, screen});
    engine_.runFrame();
}

void Player::tap(Vec2 screen) {
    press(screen);
    release(screen);
}

SceneObject& Player::object(const std::string& path) const {
    SceneObject* found = engine_.activeScene().findIncludingInactive(path);
    if (found == nullptr) {
        throw std::runtime_error("no object \"" + path + "\" in scene " + engine_.activeScene().name());
    }
    return *found;
}

Vec2 Player::screenPointOf(const SceneObject& target) const {
    if (target.hasUiRect()) {
        const auto corners = target.worldCorners();
        // The middle between corners 0 and 2: (10, 20) and (110, 60) give (60, 40).
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    if (projectToScreen) {
        return projectToScreen(target);
    }
    return target.position().xy();
}

void Player::tap(const std::string& path) { tap(screenPointOf(object(path))); }

void Player::drag(const std::string& fromPath, const std::string& toPath) {
    drag(screenPointOf(object(fromPath)), screenPointOf(object(toPath)));
}

void Player::drag(Vec2 from, Vec2 to) {
    press(from);
    for (int i = 1; i <= dragSteps; ++i) {
        // Runs from 1/12 to 1, so the last move lands on the target and the first has already left
        // the start, where press put the pointer.
        const float t = static_cast<float>(i) / dragSteps;
        moveTo(from + (to - from) * t);
    }
    frames(3); // let the physics see the object over its target before the release
    release(to);
}

void Player::stroke(const std::vector<Vec2>& points) {
    if (points.empty()) {
        return;
    }
    press(points.front());
    // Each stretch starts from the point before it, where the pointer already is. A single point
    // skips the loop and becomes a press and release in place.
    for (std::size_t k = 1; k < points.size(); ++k) {
        for (int i = 1; i <= dragSteps; ++i) {
            const float t = static_cast<float>(i) / dragSteps;
            moveTo(points[k - 1] + (points[k] - points[k - 1]) * t);
        }
    }
    release(points.back());
}

void Player::type(const std::string& text) {
    engine_.input().push(KeyInput{KeyInput::Kind::Text, text});
    engine_.runFrame();
}

void Player::backspace(int count) { key(KeyInput::Kind::Backspace, count); }

void Player::key(KeyInput::Kind kind, int count) {
    // All presses are queued for the same frame, so ten backspaces take one frame, not ten. A
    // count of 0 still runs that frame.
    for (int i = 0; i < count; ++i) {
        engine_.input().push(KeyInput{kind, {}});
    }
    engine_.runFrame();
}

bool Player::screenshot(const std::filesystem::path& file) {
    auto* capture = engine_.findService<FrameCapture>();
    engine_.lookAtFrame();
    engine_.runFrame();
    if (capture == nullptr || !capture->save) {
        return false;
    }
    std::filesystem::create_directories(file.parent_path());
    return capture->savePng(file, PngEncoding::Fast);
}

bool Player::screenshotInBackground(const std::filesystem::path& file) {
    auto* capture = engine_.findService<FrameCapture>();
    engine_.lookAtFrame();
    engine_.runFrame();
    if (capture == nullptr || !capture->grab) {
        return false;
    }
    std::filesystem::create_directories(file.parent_path());
    if (pending_.size() >= maxPendingShots) {
        // get() blocks until the oldest shot is written, which holds play back when writing is
        // slower than capturing. A failure found here is kept for finishScreenshots, as the call
        // for that shot has long returned true.
        if (!pending_.front().written.get()) {
            failedShots_.push_back(pending_.front().file);
        }
        pending_.erase(pending_.begin());
    }
    // grab is called on this thread, before play goes on; only the callable it returns runs on the
    // worker.
    pending_.push_back({file, std::async(std::launch::async, capture->grab(file, PngEncoding::Fast))});
    return true;
}

std::vector<std::filesystem::path> Player::finishScreenshots() {
    for (auto& shot : pending_) {
        if (!shot.written.get()) {
            failedShots_.push_back(shot.file);
        }
    }
    pending_.clear();
    // Hands the failures over and empties the list, so the next call reports only newer ones.
    return std::exchange(failedShots_, {});
}

bool Player::advanceUntil(const std::function<bool()>& condition, double timeoutSeconds) {
    // The limit is in game time, not real time. The condition is tested ahead of the limit, so one
    // that comes true in the last frame still counts; a quit request ends the wait early.
    const double until = engine_.time().gameTime + timeoutSeconds;
    while (!condition()) {
        if (engine_.time().gameTime >= until || engine_.quitRequested()) {
            return false;
        }
        engine_.runFrame();
    }
    return true;
}

} // namespace lumora
