/*
 * Checks the caption that accompanies a spoken prompt, from the stored switch to the panel's place
 * on screen. The scene tests write the captions key or tap the options box, start a clip through
 * Som or let an AR scene start its own, and step at least one frame before reading the panel,
 * because the text follows the player frame by frame. The last test needs no app: it hands JSON
 * text straight to the vocabulary parser and compares the table or the error message.
 */
#include "ShellFixture.h"

#include "app/shell/Legendas.h"
#include "app/shell/Som.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Camera.h"
#include "engine/data/DataError.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/WorldBounds.h"

#include <algorithm>

namespace lumora::app::testing {
namespace {

// Captions over the main menu: its options box switches them, the shared player says a prompt.
class Captions : public ShellFixture {
protected:
    Captions() : ShellFixture("MenuPrincipal") {}

    SceneObject* panel() { return scene().findIncludingInactive("CanvasLegenda"); }
    // The caption on screen, or "" when none shows.
    std::string caption() {
        SceneObject* p = panel();
        // A missing panel and one hidden by itself or by a parent both read as "". A test that
        // needs the panel to exist has to assert that separately.
        if (p == nullptr || !p->activeInHierarchy()) {
            return "";
        }
        return p->findChild(Legendas::NomeTexto)->getComponent<Text>()->text;
    }
    // Taken from the clip itself, so the timed checks stay right when a recording is replaced by a
    // longer or shorter one.
    double length(const std::string& clip) {
        return engine().resources().load<AudioClip>(clip)->lengthSeconds();
    }
    // The options box must be open before its buttons can be tapped, hence the menu tap first and
    // again at the end to close it. The button to tap is the one naming the current state: when
    // captions are on, BtnLegendasLigado is showing and tapping it turns them off.
    void switchCaptions() {
        player().tap("CanvasPrincipal/BtnMenu");
        player().tap(Legendas::Ligadas() ? "CanvasPrincipal/BoxMenu/BtnLegendasLigado"
                                         : "CanvasPrincipal/BoxMenu/BtnLegendasDesligado");
        player().tap("CanvasPrincipal/BtnMenu");
    }
};

TEST_F(Captions, PromptShowsWhilePlayingOnlyWhenSwitchedOn) {
    const std::string prompt = "Audios/Livro_76/touch_the_kite";
    struct Case {
        const char* stored;
        bool shows;
    };
    // An absent key counts as off, just like "N"; only "S" turns captions on.
    for (const Case& c : {Case{nullptr, false}, Case{"N", false}, Case{"S", true}}) {
        SCOPED_TRACE(c.stored == nullptr ? "absent" : c.stored);
        store().deleteAll();
        if (c.stored != nullptr) {
            store().setString(Legendas::Chave, c.stored);
        }
        // The store is filled before the restart, so the new run finds the value from its first
        // frame. The restart replaces the app and the player, so no pointer into the old scene may
        // be kept across it.
        startApp();
        EXPECT_EQ(caption(), "") << "nothing before a prompt";
        Som::TocaSomResource(prompt);
        player().frames(1);
        EXPECT_EQ(caption(), c.shows ? "Touch the kite." : "");
        // A feedback sound over the prompt has no caption and leaves the prompt's.
        const auto feedback = engine().resources().load<AudioClip>("Audios/SomEncaixe");
        // Played on the same AudioPlayer as the prompt, so this checks that the caption follows
        // the player's main clip and not whatever sounded last.
        object("Som").getComponent<AudioPlayer>()->playOneShot(feedback);
        // One frame has already run, so this stops a little under 0.1 s before the end, and the
        // next 0.15 s crosses it. With a 1.5 s clip the checks fall just after 1.4 s and just
        // after 1.55 s.
        player().advance(length(prompt) - 0.1);
        EXPECT_EQ(caption(), c.shows ? "Touch the kite." : "");
        player().advance(0.15);
        EXPECT_EQ(caption(), "") << "gone once the prompt is said";
    }
}

TEST_F(Captions, NextClipReplacesTheCaptionAndStoppingHidesIt) {
    // Written after the app has started and without a restart, so the switch has to be read while
    // running.
    store().setString(Legendas::Chave, "S");
    Som::TocaSomResource("Audios/Livro_76/touch_the_kite");
    player().frames(1);
    // The first clip is not stopped beforehand: starting another one must be enough to swap the
    // text.
    Som::TocaSomResource("Audios/Livro_76/kite");
    player().frames(1);
    EXPECT_EQ(caption(), "kite");
    // The panel takes no touch: what lies under it gets it.
    ASSERT_NE(panel(), nullptr);
    const Vec2 centre = player().screenPointOf(*panel()->findChild("Painel"));
    // A touch may land on a child of the panel, so the walk climbs from the hit object through its
    // parents. Hitting nothing at all also passes.
    for (SceneObject* hit = engine().service<UiInput>().hitTest(centre); hit != nullptr; hit = hit->parent()) {
        EXPECT_NE(hit, panel()) << hit->path();
    }
    Som::ParaSom();
    player().frames(1);
    EXPECT_EQ(caption(), "");
    // Switched off while a prompt plays, the caption goes at once.
    Som::TocaSomResource("Audios/Livro_76/touch_the_kite");
    player().frames(1);
    EXPECT_EQ(caption(), "Touch the kite.");
    switchCaptions();
    EXPECT_EQ(caption(), "");
}

// The printed page of an AR scene on screen, through the main camera: its sheet's corners.
Rect pageOnScreen(Scene& scene) {
    // Scales the sheet's unit corners by its mesh size, projects them through the main camera and
    // returns the box around the four points. For a 2 by 3 sheet the corner (-0.5, 0.5) becomes
    // the local point (-1, 1.5, 0). The scene must hold Pagina/Folha with a MeshRenderer, and a
    // main camera.
    const SceneObject* folha = scene.find("Pagina/Folha");
    const Vec3 tamanho = folha->getComponent<MeshRenderer>()->size;
    // The bounds start inside out, so the first projected corner replaces both of them.
    Vec2 lo{1e9F, 1e9F};
    Vec2 hi{-1e9F, -1e9F};
    for (const float x : {-0.5F, 0.5F}) {
        for (const float y : {-0.5F, 0.5F}) {
            const Vec3 canto = folha->transformPoint({x * tamanho.x, y * tamanho.y, 0});
            const Vec2 p = Camera::main(scene)->worldToScreen(canto).xy();
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The AR pages fill the screen's height with stickers up to their edges: the prompt's caption
// stands beside the page, whole on screen, on every landscape shape.
TEST_F(Captions, ARPromptsShowBesideThePage) {
    store().setString(Legendas::Chave, "S");
    for (const char* cena : {"RA_Fazenda_SemRA", "RA_Jardim_SemRA", "RA_Piquenique_SemRA"}) {
        SCOPED_TRACE(cena);
        // The size loop below leaves the screen at 2340x1080, so each scene is loaded at the
        // fixture's own size again.
        engine().screen().width = 960;
        engine().screen().height = 540;
        engine().scenes().load(cena);
        player().frames(2);
        ASSERT_EQ(scene().name(), cena);
        // The scene starts this prompt by itself; the test only waits for it, for at most 3
        // seconds.
        ASSERT_TRUE(player().advanceUntil([this] { return !caption().empty(); }, 3)) << "the first prompt";
        const std::pair<int, int> sizes[] = {{1920, 1080}, {1024, 768}, {1280, 800}, {2340, 1080}};
        for (const auto& [width, height] : sizes) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            engine().screen().width = width;
            engine().screen().height = height;
            engine().runFrame();
            // If the prompt had ended by now, the panel's rectangle would prove nothing, so the
            // caption must still be up at every size.
            ASSERT_NE(caption(), "");
            const Rect painel = worldBounds(*panel()->findChild("Painel"));
            const Rect pagina = pageOnScreen(scene());
            // Both rectangles are in screen pixels, one from the UI layout and one from the
            // camera, so they can be compared directly.
            EXPECT_FALSE(painel.overlaps(pagina)) << "caption x " << painel.x << " to " << painel.max().x
                                                  << ", page from " << pagina.x;
            EXPECT_TRUE(painel.x >= 0 && painel.y >= 0 && painel.max().x <= static_cast<float>(width) &&
                        painel.max().y <= static_cast<float>(height));
        }
    }
}

TEST_F(Captions, OptionsBoxSwitchIsKeptAcrossARestart) {
    player().tap("CanvasPrincipal/BtnMenu");
    EXPECT_TRUE(object("CanvasPrincipal/BoxMenu/BtnLegendasDesligado").activeSelf()) << "off by default";
    EXPECT_FALSE(object("CanvasPrincipal/BoxMenu/BtnLegendasLigado").activeSelf());
    player().tap("CanvasPrincipal/BoxMenu/BtnLegendasDesligado");
    EXPECT_EQ(store().getString(Legendas::Chave), "S");
    EXPECT_TRUE(object("CanvasPrincipal/BoxMenu/BtnLegendasLigado").activeSelf());
    EXPECT_FALSE(object("CanvasPrincipal/BoxMenu/BtnLegendasDesligado").activeSelf());

    startApp();
    EXPECT_TRUE(Legendas::Ligadas());
    player().tap("CanvasPrincipal/BtnMenu");
    EXPECT_TRUE(object("CanvasPrincipal/BoxMenu/BtnLegendasLigado").activeSelf());
    player().tap("CanvasPrincipal/BoxMenu/BtnLegendasLigado");
    // The second restart shows that switching off is stored as an explicit "N" and that the key is
    // not simply removed.
    startApp();
    EXPECT_EQ(store().getString(Legendas::Chave), "N");
}

TEST(LegendasVocabulary, BrokenFilesNameTheFileAndTheEntry) {
    const Legendas::Tabela lida = Legendas::parseVocabulario(
        R"({"entries": [{"text": "farm"}, {"sounds": [{"path": "Audios/Livro_76/fish", "says": "fish"}]},
                        {"sounds": [{"path": "Audios/Livro_76/fish", "says": "fish"},
                                    {"path": "Audios/Letras/U", "says": "U"}]}]})",
        "v.json");
    // The key is the last part of the path: "Audios/Livro_76/fish" gives "fish". An entry without
    // sounds adds nothing, and a clip listed twice with the same words is accepted once.
    EXPECT_EQ(lida, (Legendas::Tabela{{"fish", "fish"}, {"U", "U"}}));
    struct Case {
        const char* text;
        const char* message;
    };
    // Entries and sounds are counted from 0, so in [{}, 3] the empty object passes as entry 0 and
    // the number is reported as entry 1. A/fish and B/fish clash because both shorten to the clip
    // name fish. For text that is not JSON only the file name is required in the message.
    const Case cases[] = {
        {"[1]", "v.json: expected {\"entries\": [...]}"},
        {R"({"entries": [{}, 3]})", "v.json: entry 1: an entry is an object"},
        {R"({"entries": [{"sounds": {}}]})", "v.json: entry 0: \"sounds\" is a list"},
        {R"({"entries": [{"sounds": [{"says": "fish"}]}]})",
         "v.json: entry 0, sound 0: \"path\" is a non-empty text"},
        {R"({"entries": [{"sounds": [{"path": "Audios/x", "says": ""}]}]})",
         "v.json: entry 0, sound 0: \"says\" is a non-empty text"},
        {R"({"entries": [{"sounds": [{"path": "A/fish", "says": "fish"}]},
                         {"sounds": [{"path": "B/fish", "says": "fin"}]}]})",
         "v.json: entry 1, sound 0: the clip fish says \"fish\" elsewhere, here \"fin\""},
        {"{", "v.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Legendas::parseVocabulario(c.text, "v.json");
            // Reached only when the parser throws nothing. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace lumora::app::testing
