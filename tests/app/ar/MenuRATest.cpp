/*
 * Checks a menu whose three activity tiles follow two progress strings in the store, and the way
 * from a tile to its scene. Tests write the strings, start the app again and read each tile's
 * icons, button and caption together. Opening a tile goes through a message box, then the loader,
 * then the scene, or back to the menu if the scene cannot be loaded.
 */
#include "app/ar/MenuRA.h"

#include "app/shell/Loading.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/app/lessons/LessonFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lumora::app {
namespace {

// The AR menu as the main menu opens it, on the packaged scene.
class ArMenu : public testing::LessonFixture {
protected:
    ArMenu() : LessonFixture("MenuRA") {}

    // The app started again on progress the store holds.
    void startWith(const std::string& licoes, const std::string& atividades) {
        // Both strings must be stored before the app starts, since the tiles are checked right
        // after the first frame.
        store().setString("AtivComp_76", licoes);
        store().setString("AtivCompRA_76", atividades);
        startApp();
        engine().runFrame();
    }
    static std::string tile(const std::string& nome) { return "CanvasMenuRA/Atividades/Atividade_" + nome; }
    // "locked", "open" or "done" as the tile shows it, with its caption.
    std::string shown(const std::string& nome) {
        const bool locked = active(tile(nome) + "/Cadeado");
        const bool done = active(tile(nome) + "/Check");
        const bool clickable = object(tile(nome)).getComponent<Button>()->interactable();
        const std::string& caption = object(tile(nome) + "/TxtEstado").getComponent<Text>()->text;
        // A tile must be clickable exactly when it is not locked, so equal flags are a
        // contradiction; so is a lock shown together with a check mark. Returning a word that no
        // case expects makes either one fail the comparison.
        if (locked == clickable || (locked && done)) {
            return "inconsistent";
        }
        // A finished tile is also clickable, so done is tested before falling back to open.
        return std::string(locked ? "locked" : done ? "done" : "open") + ": " + caption;
    }
    Loading& loader() { return *object("CanvasMenuRA/Load").getComponent<Loading>(); }
};

TEST_F(ArMenu, GrownUpsLineNamesThePrintedPagesOfTheContentThisRunReads) {
    const std::string linha = object("CanvasMenuRA/Responsaveis/TxtResponsaveis").getComponent<Text>()->text;
    // Joining an empty last part leaves a trailing separator, so the expected text ends in
    // "print/" just before the list of files.
    const std::string pasta = (std::filesystem::path(LUMORA_SOURCE_DIR) / "content" / "print" / "").string();
    EXPECT_NE(linha.find(" pasta " + pasta + " (Pagina_1.pdf, "), std::string::npos) << linha;
}

TEST_F(ArMenu, TilesAreLockedOpenOrDoneAsTheProgressStoreSays) {
    struct Case {
        std::string licoes, atividades;
        std::string fazenda, jardim, piquenique;
    };
    const std::string locked3 = "locked: Termine a lição 3";
    const std::string locked7 = "locked: Termine a lição 7";
    const std::string locked9 = "locked: Termine a lição 9";
    const std::string open = "open: Toque para jogar";
    const std::string done = "done: Concluída!";
    // The 3rd, 7th and 9th lesson letters open Fazenda, Jardim and Piquenique; the 1st to 3rd
    // activity letters mark them done, whatever the lesson says. In the last case, "N|N|S" opens
    // Fazenda, "N|S" marks Jardim done, and Piquenique stays locked because neither string reaches
    // it.
    const Case cases[] = {
        {"N|N|N|N|N|N|N|N|N|N", "N|N|N", locked3, locked7, locked9},
        {"N|N|S|N|N|N|N|N|N|N", "N|N|N", open, locked7, locked9},
        {"S|S|S|S|S|S|S|S|S|S", "S|N|S", done, open, done},
        // Played from lesson 3 before that lesson was won: finished, so open as well.
        {"N|N|N|N|N|N|N|N|N|N", "S|N|N", done, locked7, locked9},
        // Absent or short strings lock what they do not name.
        {"", "", locked3, locked7, locked9},
        {"N|N|S", "N|S", open, done, locked9},
    };
    // Each case starts the app again, so no tile state carries over from the case before.
    for (const Case& c : cases) {
        startWith(c.licoes, c.atividades);
        const std::string label = "\"" + c.licoes + "\" / \"" + c.atividades + "\"";
        EXPECT_EQ(shown("Fazenda"), c.fazenda) << label;
        EXPECT_EQ(shown("Jardim"), c.jardim) << label;
        EXPECT_EQ(shown("Piquenique"), c.piquenique) << label;
    }
}

TEST_F(ArMenu, AnOpenActivityStartsAfterTheSafetyMessageALockedOneDoesNot) {
    startWith("N|N|S|N|N|N|N|N|N|N", "N|N|N");
    object(tile("Jardim")).getComponent<Button>()->click();
    // Calls the menu directly, past the disabled button, so the lock has to hold in Abrir() as
    // well.
    scene().findComponent<MenuRA>(true)->Abrir(1); // a locked tile reached another way
    // Gives a message box a frame to appear before its absence is checked.
    engine().runFrame();
    EXPECT_EQ(scene().find("CanvasMsg"), nullptr);

    tap(tile("Fazenda"));
    engine().runFrame();
    ASSERT_NE(scene().find("CanvasMsg"), nullptr);
    EXPECT_EQ(object("CanvasMsg/BoxMsg/CampoTxt").getComponent<Text>()->text,
              InfosControle::MsgRealidadeAumentada);
    // The loader must stay hidden until the message is accepted; only the tap on OK below starts
    // it.
    EXPECT_FALSE(active("CanvasMenuRA/Load"));
    tap("CanvasMsg/BoxMsg/BtnOK2");
    EXPECT_TRUE(active("CanvasMenuRA/Load"));
    EXPECT_EQ(loader().Cena, "RA_Fazenda");
    EXPECT_TRUE(runUntilScene("RA_Fazenda"));
}

TEST_F(ArMenu, AnActivityNotShippedKeepsTheMenuAndItsWayBack) {
    // Only the scene is taken away. The progress still opens the tile, so the failure comes at
    // loading, after the message.
    leaveOutOfContent("scenes/RA_Fazenda.json");
    startWith("N|N|S|N|N|N|N|N|N|N", "N|N|N");
    tap(tile("Fazenda"));
    tap("CanvasMsg/BoxMsg/BtnOK2");
    // Goes half a second past the loader's own wait, so the load has been tried by the time the
    // checks run.
    player().advance(Loading::tempoEspera + 0.5);
    EXPECT_EQ(engine().scenes().activeName(), "MenuRA");
    EXPECT_TRUE(Log::contains("scene \"RA_Fazenda\" cannot be loaded"));
    EXPECT_FALSE(active("CanvasMenuRA/Load"));
    // A message box has to be closed once more before the back button is tapped.
    tap("CanvasMsg/BoxMsg/BtnOK2");
    tap("CanvasMenuRA/BtnVoltar");
    // The same loader now takes the player to the main menu, so the failed load must not leave it
    // stuck.
    EXPECT_EQ(loader().Cena, "MenuPrincipal");
    EXPECT_TRUE(runUntilScene("MenuPrincipal"));
}

} // namespace
} // namespace lumora::app
