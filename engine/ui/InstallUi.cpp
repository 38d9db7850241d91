/*
 * Registers the UI components and wires input, layout, drawing and frame capture into an engine.
 * Pointer dispatch is installed first and needs no renderer; everything after it does, so a
 * Renderer has to be provided before installUi() runs for the UI to be drawn. Each frame then
 * reaches the services through stage handlers: UiInput dispatches pointers, and one UiDrawer lays
 * out in the Layout stage and draws in the Draw stage.
 */
#include "engine/ui/InstallUi.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputEventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/KeyButton.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiInput.h"

#include "engine/core/FrameCapture.h"
#include "engine/render/InstallWorld.h"
#include "engine/render/Renderer.h"

namespace lumora {

void registerUiTypes(ComponentRegistry& registry) {
    // These strings are the names scene files use, so changing one breaks the scenes that contain
    // it.
    registry.add<Canvas>("Canvas");
    registry.add<CanvasScaler>("CanvasScaler");
    registry.add<Image>("Image");
    registry.add<RawImage>("RawImage");
    registry.add<Text>("Text");
    registry.add<Button>("Button");
    registry.add<TextInput>("TextInput");
    registry.add<ScrollView>("ScrollView");
    registry.add<Shadow>("Shadow");
    registry.add<PointerEvents>("PointerEvents");
    registry.add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.add<GridLayoutGroup>("GridLayoutGroup");
    registry.add<InputEventSystem>("InputEventSystem");
    registry.add<KeyButton>("KeyButton");
}

namespace {
// The frame as it stands, also when a new scene's first frame was held back.
void drawFrameForCapture(Engine& engine) {
    engine.ensureFrameDrawn();
    // Looked up at capture time, because installUi() provides the drawer only after the capture
    // callbacks are built.
    if (auto* drawer = engine.findService<UiDrawer>()) {
        drawer->drawIfHeldBack();
    }
}
} // namespace

void installUi(Engine& engine, UiDrawOptions drawOptions) {
    auto input = std::make_shared<UiInput>(engine);
    engine.provide<UiInput>(input);
    // The handler keeps a raw pointer, so the UiInput given to provide() must outlive it.
    engine.addStageHandler(FrameStage::PointerDispatch, [raw = input.get()] { raw->dispatch(); });

    auto* renderer = engine.findService<Renderer>();
    if (renderer == nullptr) {
        return;
    }
    registerPictureLoader(engine, *renderer);
    if (engine.findService<FrameCapture>() == nullptr) {
        engine.provide(std::make_shared<FrameCapture>(
            FrameCapture{[&engine, renderer](const std::filesystem::path& file, PngEncoding encoding) {
                             // Drawing comes first so that the capture reads a finished frame.
                             drawFrameForCapture(engine);
                             return renderer->capturePng(file, encoding);
                         },
                         [&engine, renderer](const std::filesystem::path& file, PngEncoding encoding) {
                             drawFrameForCapture(engine);
                             return renderer->grabPng(file, encoding);
                         }}));
    }
    if (drawOptions.fontFolder.empty()) {
        // With resources at game/data this gives game/fonts; it has to be set before the options
        // are moved into the drawer.
        drawOptions.fontFolder = engine.resources().root().parent_path() / "fonts";
    }
    auto drawer = std::make_shared<UiDrawer>(engine, *renderer, std::move(drawOptions));
    engine.provide<UiDrawer>(drawer);
    engine.addStageHandler(FrameStage::Layout, [raw = drawer.get()] { raw->layOut(); });
    engine.addStageHandler(FrameStage::Draw, [raw = drawer.get()] { raw->drawLaidOut(); });
}

} // namespace lumora
