#include "ShellFixture.h"

#include "app/shell/Legendas.h"
#include "app/shell/Som.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/data/DataError.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"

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
        if (p == nullptr || !p->activeInHierarchy()) {
            return "";
        }
        return p->findChild(Legendas::NomeTexto)->getComponent<Text>()->text;
    }
    double length(const std::string& clip) {
        return engine().resources().load<AudioClip>(clip)->lengthSeconds();
    }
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
    for (const Case& c : {Case{nullptr, false}, Case{"N", false}, Case{"S", true}}) {
        SCOPED_TRACE(c.stored == nullptr ? "absent" : c.stored);
        store().deleteAll();
        if (c.stored != nullptr) {
            store().setString(Legendas::Chave, c.stored);
        }
        startApp();
        EXPECT_EQ(caption(), "") << "nothing before a prompt";
        Som::TocaSomResource(prompt);
        player().frames(1);
        EXPECT_EQ(caption(), c.shows ? "Touch the kite." : "");
        // A feedback sound over the prompt has no caption and leaves the prompt's.
        const auto feedback = engine().resources().load<AudioClip>("Audios/SomEncaixe");
        object("Som").getComponent<AudioPlayer>()->playOneShot(feedback);
        player().advance(length(prompt) - 0.1);
        EXPECT_EQ(caption(), c.shows ? "Touch the kite." : "");
        player().advance(0.15);
        EXPECT_EQ(caption(), "") << "gone once the prompt is said";
    }
}

TEST_F(Captions, NextClipReplacesTheCaptionAndStoppingHidesIt) {
    store().setString(Legendas::Chave, "S");
    Som::TocaSomResource("Audios/Livro_76/touch_the_kite");
    player().frames(1);
    Som::TocaSomResource("Audios/Livro_76/kite");
    player().frames(1);
    EXPECT_EQ(caption(), "kite");
    // The panel takes no touch: what lies under it gets it.
    ASSERT_NE(panel(), nullptr);
    const Vec2 centre = player().screenPointOf(*panel()->findChild("Painel"));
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
    startApp();
    EXPECT_EQ(store().getString(Legendas::Chave), "N");
}

TEST(LegendasVocabulary, BrokenFilesNameTheFileAndTheEntry) {
    const Legendas::Tabela lida = Legendas::parseVocabulario(
        R"({"entries": [{"text": "farm"}, {"sounds": [{"path": "Audios/Livro_76/fish", "says": "fish"}]},
                        {"sounds": [{"path": "Audios/Livro_76/fish", "says": "fish"},
                                    {"path": "Audios/Letras/U", "says": "U"}]}]})",
        "v.json");
    EXPECT_EQ(lida, (Legendas::Tabela{{"fish", "fish"}, {"U", "U"}}));
    struct Case {
        const char* text;
        const char* message;
    };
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
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace lumora::app::testing
