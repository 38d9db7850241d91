/*
 * Plays a sample scene in a headless engine and checks where its animations have come to. The
 * fixture makes the renderer and registers component types while it is constructed, because SetUp
 * installs the modules and loads the scene after that. The test then watches a flipbook for five
 * seconds, compares the values the other objects have reached, and invokes two buttons whose
 * animations it checks six seconds later.
 */
#include "AnimFixture.h"
#include "app/anim/AnimaCanvas.h"
#include "app/anim/Animacoes.h"
#include "app/anim/AnimacoesPixel.h"
#include "app/anim/AnimacoesSprite.h"
#include "app/anim/MBRTween.h"
#include "engine/audio/InstallAudio.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneFiles.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

#include <string>
#include <vector>

namespace lumora::app::testing {
namespace {

// The sample scene from the packaged content, drawn headless.
class AmostraAnimacoes : public AnimFixture {
protected:
    AmostraAnimacoes() : AnimFixture(LUMORA_SOURCE_DIR "/content/resources") {
        engine.provide(std::shared_ptr<Renderer>(Renderer::createHeadless(480, 270)));
        auto& registry = ComponentRegistry::global();
        registerUiTypes(registry);
        registerAudioTypes(registry);
        registry.add<Animacoes>("Animacoes");
        registry.add<AnimacoesPixel>("AnimacoesPixel");
        registry.add<MBRTween>("MBRTween");
        registry.add<AnimaCanvas>("AnimaCanvas");
        registry.add<AnimacoesSprite>("AnimacoesSprite");
    }
    // The base SetUp installs the modules, so it runs before the data layer and the load. One
    // frame passes between the load and the name check, and a wrong scene stops the test there.
    void SetUp() override {
        AnimFixture::SetUp();
        installDataLayer(engine, LUMORA_SOURCE_DIR "/content/scenes");
        engine.scenes().load("AmostraAnimacoes");
        engine.runFrame();
        ASSERT_EQ(scene().name(), "AmostraAnimacoes");
    }

    // Searches inactive objects too, since the test looks up one that the animation has hidden. An
    // absent path records a failure and yields a new object, so the returned reference is valid.
    SceneObject& at(const std::string& path) {
        SceneObject* o = scene().findIncludingInactive(path);
        if (o == nullptr) {
            ADD_FAILURE() << "no object " << path;
            return scene().createObject("missing");
        }
        return *o;
    }
};

TEST_F(AmostraAnimacoes, EveryAnimationOfTheSampleRunsToItsEnd) {
    const auto* flipbook = at("Canvas/Quadros/Figura").getComponent<RawImage>();
    ASSERT_NE(flipbook, nullptr);
    std::vector<std::string> frames;
    const double start = now();
    while (now() < start + 5) {
        engine.runFrame();
        const std::string name = flipbook->texture ? flipbook->texture->name() : "";
        // A picture can stay up for more than one engine frame, so only a change of name is noted.
        // The cap of 12 keeps a further pass out of the comparison.
        if (frames.size() < 12 && (frames.empty() || frames.back() != name)) {
            frames.push_back(name);
        }
    }
    std::vector<std::string> inOrder;
    for (int i = 0; i < 12; ++i) {
        inOrder.push_back("4_" + std::to_string(i));
    }
    EXPECT_EQ(frames, inOrder);
    EXPECT_FALSE(at("Canvas/Quadros/Carregando").activeSelf());
    EXPECT_EQ(at("Canvas/Escala/Figura").localScale(), (Vec3{1.2F, 1.2F, 1}));
    EXPECT_EQ(at("Canvas/Trilho/Bola").anchoredPosition(), (Vec2{130, 0}));
    EXPECT_NEAR(at("Canvas/Giro/Figura").eulerAngles().z, 180, 1e-3);
    EXPECT_FLOAT_EQ(at("Canvas/Desbotar/Figura").getComponent<Image>()->fadeAlpha(), 0.15F);
    EXPECT_EQ(at("Canvas/Numero/Figura").rectSize(), (Vec2{320, 320}));
    EXPECT_GT(Log::count("posicao Loop"), 1U);
    EXPECT_GT(Log::count("rotacao Loop"), 1U);

    at("Canvas/BtnEncher").getComponent<Button>()->onClick.invoke();
    at("Canvas/BtnMudar").getComponent<Button>()->onClick.invoke();
    runTo(now() + 6);
    EXPECT_NEAR(at("Canvas/Moldura/Barra").getComponent<Image>()->fillAmount, 1.0F, 1e-5);
    EXPECT_EQ(at("Canvas/Painel").anchoredPosition(), (Vec2{760, -430}));
}

} // namespace
} // namespace lumora::app::testing
