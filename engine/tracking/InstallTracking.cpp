/*
 * Makes a single TrackingStage both the service that ImageTracking components join and the handler
 * run each frame; the handler's shared pointer keeps it alive.
 */
#include "engine/tracking/InstallTracking.h"

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tracking/ImageTracking.h"
#include "engine/tracking/TrackingStage.h"

namespace lumora {

void registerTrackingTypes(ComponentRegistry& registry) { registry.add<ImageTracking>("ImageTracking"); }

void installTracking(Engine& engine) {
    auto stage = std::make_shared<TrackingStage>();
    engine.provide(stage);
    engine.addStageHandler(FrameStage::Tracking, [stage] { stage->run(); });
}

} // namespace lumora
