#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace lumora {
namespace {
// Progress figures of a background load: parsed, then built; the switch follows.
constexpr float progressParsed = 0.45F;
// What a frame spends making prepared pictures into textures while the worker decodes.
constexpr double finishingSeconds = 0.004;
// What a frame spends freeing what the scenes before the active one used.
constexpr double freeingSeconds = 0.001;
// Where the progress stands once every prepared resource is made, short of the build.
constexpr float progressMade = 0.85F;
constexpr float progressBuilt = 0.9F;
} // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine), active_(std::make_unique<Scene>("")) {
    active_->goLive(engine_);
}

SceneManager::~SceneManager() {
    loads_.clear();
    pending_.reset();
    active_.reset();
}

std::unique_ptr<Scene> SceneManager::buildNow(const std::string& name) {
    if (!exists(name)) {
        lastLoadError_ = "scene not found: " + name;
        Log::error(lastLoadError_);
        return nullptr;
    }
    try {
        return source_->build(name, source_->parse(name));
    } catch (const std::exception& e) {
        lastLoadError_ = "scene " + name + " failed to load: " + e.what();
        Log::error(lastLoadError_);
        return nullptr;
    }
}

bool SceneManager::load(const std::string& name) {
    auto built = buildNow(name);
    if (!built) {
        return false;
    }
    pending_ = std::move(built);
    return true;
}

void SceneManager::unloadActive() { pending_ = std::make_unique<Scene>(active_->name()); }

std::shared_ptr<SceneLoad> SceneManager::loadInBackground(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name_ = name;
    if (!exists(name)) {
        Log::error("scene not found: " + name);
        load->failed_ = true;
        return load;
    }
    loads_.push_back(load);
    return load;
}

void SceneManager::advanceLoads() {
    engine_.resources().freeReleased(freeingSeconds);
    for (auto& load : loads_) {
        if (load->failed_ || load->built_) {
            continue;
        }
        try {
            if (!load->parsed_) {
                load->parsed_ = source_->parse(load->name_);
                load->progress_ = progressParsed;
                startPreparing(*load);
            } else if (!load->prepared_) {
                // The build waits for a frame of its own.
                Resources& resources = engine_.resources();
                load->prepared_ = !resources.finishPrepared(finishingSeconds);
                // Never back: the share falls when the workers find more to prepare.
                const float made = load->prepared_ ? 1.0F : resources.madeShare();
                load->progress_ = std::max(load->progress_, progressParsed + (progressMade - progressParsed) * made);
            } else {
                load->built_ = source_->build(load->name_, load->parsed_);
                load->parsed_.reset();
                load->progress_ = progressBuilt;
            }
        } catch (const std::exception& e) {
            Log::error("scene " + load->name_ + " failed to load: " + e.what());
            load->failed_ = true;
        }
    }
    std::erase_if(loads_, [](const auto& l) { return l->failed_; });
}

bool SceneManager::preparationsInStep() const { return preparationsInStep_.value_or(engine_.clock().isVirtual()); }

void SceneManager::startPreparing(SceneLoad& load) {
    auto names = source_->namesIn(load.parsed_);
    if (startResources_) {
        auto more = startResources_(load.name_);
        names.insert(names.end(), more.begin(), more.end());
    }
    Resources& resources = engine_.resources();
    // The leaving scene is covered by its loading panel: what it holds and does not show makes
    // room for what the next one decodes.
    resources.shedUnseen();
    const bool inStep = preparationsInStep();
    resources.prepare(std::move(names), !inStep);
    if (inStep) {
        resources.finishPreparations();
        resources.finishPrepared(std::numeric_limits<double>::infinity());
        load.prepared_ = true;
    }
}

Scene& SceneManager::show(std::unique_ptr<Scene> scene) {
    switchTo(std::move(scene), false);
    return *active_;
}

void SceneManager::switchTo(std::unique_ptr<Scene> next, bool prepared) {
    auto previous = std::move(active_);
    active_ = std::move(next);
    previous->shutDown();
    previous.reset();
    if (prepared) {
        // Before the start hooks, which find what was prepared for them still cached.
        engine_.resources().releaseUnnamed();
    }
    active_->goLive(engine_);
}

void SceneManager::applyPendingSwitch() {
    // A finished background load wins over nothing; an explicit load in the same frame wins over it.
    bool prepared = false;
    for (auto& load : loads_) {
        if (load->built_ && !pending_) {
            pending_ = std::move(load->built_);
            load->done_ = true;
            prepared = true;
        } else if (load->built_) {
            load->built_.reset();
            load->done_ = true;
        }
    }
    std::erase_if(loads_, [](const auto& l) { return l->done_; });
    if (pending_) {
        switchTo(std::move(pending_), prepared);
    }
}

} // namespace lumora
