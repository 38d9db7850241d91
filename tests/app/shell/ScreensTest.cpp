/*
 * Follows the player through the shell's screens: the opening with its login form, the loaders,
 * and the main menu with its switches, log-off and buttons. The tests prepare the key-value store,
 * start the app again where a value must be there from the first frame, then advance the virtual
 * clock to just before and just after a delay. Loaders are checked by the scene they name and, in
 * some tests, by the scene that finally becomes active. The last test builds its own App, because
 * there the constructor is expected to throw.
 */
#include "ShellFixture.h"

#include "engine/audio/AudioPlayer.h"
#include "app/shell/Loading.h"
#include "app/shell/LoadingDidatico.h"
#include "app/shell/MenuPrincipal.h"
#include "app/shell/Som.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace lumora::app::testing {
namespace {

class Opening : public ShellFixture {
protected:
    Opening() : ShellFixture("Abertura") {}
    // The fixture has already started the app once on an empty store, so the value counts only
    // from this second start on the same data folder.
    void secondRunWith(const std::string& key, const std::string& value) {
        store().setString(key, value);
        startApp();
    }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    double now() { return engine().time().gameTime; }
};

TEST_F(Opening, StoredStudentGoesThroughTheLoaderToTheMainMenu) {
    secondRunWith("Usuario", "ana");
    // The checks at 1.9 and 2.1 seconds enclose the end of the intro at about 2 seconds.
    player().advance(1.9);
    EXPECT_FALSE(shown("CanvasPrincipal/CanvasLoading"));
    player().advance(0.2);
    EXPECT_TRUE(shown("CanvasPrincipal/CanvasLoading"));
    EXPECT_FALSE(shown("CanvasPrincipal/CanvasLogin"));
    EXPECT_TRUE(shown("CanvasPrincipal/CanvasAbertura")) << "the intro stays until the scene is replaced";
    // What is drawn of the bar follows the load: half at progress 0.45, full from 0.9 on.
    const Handle<Component> bar = object("CanvasPrincipal/CanvasLoading/Barra/Preenchimento").getComponent<Image>()->handle();
    std::vector<float> fills;
    engine().addStageHandler(FrameStage::Draw, [&] {
        if (const auto* image = dynamic_cast<const Image*>(bar.get());
            image != nullptr && (fills.empty() || fills.back() != image->fillAmount)) {
            fills.push_back(image->fillAmount);
        }
    });
    // The limit of 10 game seconds turns a load that never finishes into a failed check instead of
    // an endless loop.
    while (engine().scenes().activeName() == "Abertura" && now() < 10) {
        engine().runFrame();
    }
    EXPECT_EQ(engine().scenes().activeName(), "MenuPrincipal");
    // About 2 seconds of intro and 2 of loader have to pass before the menu may appear.
    EXPECT_GE(now(), 4.0);
    EXPECT_EQ(fills, (std::vector<float>{0, 0.5F, 1}));
}

TEST_F(Opening, EmptyStoredUserShowsTheLoginForm) {
    // The list type is spelled out because "" and nullptr have different types and the compiler
    // could not deduce a common one. Both cases must end at the login form.
    for (const char* stored : std::initializer_list<const char*>{"", nullptr}) {
        SCOPED_TRACE(stored == nullptr ? "absent" : "empty");
        store().deleteAll();
        if (stored != nullptr) {
            store().setString("Usuario", stored);
        }
        startApp();
        // Checked with activeSelf, which tells the button's own state even while the form around
        // it is still hidden.
        EXPECT_FALSE(object("CanvasPrincipal/CanvasLogin/Painel/BtnFecharLogin").activeSelf());
        player().advance(2.1);
        EXPECT_TRUE(shown("CanvasPrincipal/CanvasLogin"));
        EXPECT_FALSE(shown("CanvasPrincipal/CanvasAbertura"));
        EXPECT_FALSE(shown("CanvasPrincipal/CanvasLoading"));
    }
}

TEST_F(Opening, OpeningSoundIsSilentOnlyWhenSwitchedOff) {
    struct Case {
        const char* tocarSom;
        bool plays;
    };
    // Only an explicit "N" silences the opening; an absent key counts as on.
    for (const Case& c : {Case{"N", false}, Case{"S", true}, Case{nullptr, true}}) {
        SCOPED_TRACE(c.tocarSom == nullptr ? "absent" : c.tocarSom);
        store().deleteAll();
        if (c.tocarSom != nullptr) {
            store().setString("TocarSom", c.tocarSom);
        }
        startApp();
        EXPECT_EQ(object("Controle").getComponent<AudioPlayer>()->isPlaying(), c.plays);
    }
}

TEST(LoadingBar, FillFollowsTheLoadProgress) {
    // The fill is the progress divided by 0.9 and held between 0 and 1: 0.225 gives 0.25, 1 would
    // give 1.11 and is cut to 1, and -0.2 is raised to 0.
    const std::pair<float, float> cases[] = {{0, 0}, {0.45F, 0.5F}, {0.9F, 1}, {1, 1}, {-0.2F, 0}, {0.225F, 0.25F}};
    for (const auto& [progress, fill] : cases) {
        EXPECT_FLOAT_EQ(Loading::preenchimento(progress), fill) << progress;
    }
}

class LessonLoader : public ShellFixture {};

TEST_F(LessonLoader, PointsTheLoaderAtTheLessonMenuOrTheLessonScene) {
    for (const bool menu : {true, false}) {
        const std::string target = menu ? "MenuDidaticos" : "Didaticos";
        SCOPED_TRACE(target);
        showEmptyScene();
        engine().runFrame();
        // The app is not restarted between the two rounds, so the clock runs on and times are
        // measured from here.
        const double start = engine().time().gameTime;
        LoadingDidatico::Menu = menu;
        // As the scenes have it: a disabled Loading beside the LoadingDidatico.
        SceneObject& panel = scene().createObject("CanvasLoading");
        // Kept inactive while the components are added, so nothing starts before Loading has been
        // disabled and both are in place.
        panel.setActive(false);
        auto* loading = panel.addComponent<Loading>();
        loading->setEnabled(false);
        panel.addComponent<LoadingDidatico>();
        panel.setActive(true);
        // At 0.45 seconds Loading must still be off and at 0.55 on, which puts the hand-over at
        // about half a second.
        player().advance(0.45);
        EXPECT_FALSE(loading->enabled());
        player().advance(0.1);
        EXPECT_TRUE(loading->enabled());
        EXPECT_EQ(loading->Cena, target);
        // The loader goes after its own 2 seconds, to that very scene.
        while (engine().scenes().activeName() != target && engine().time().gameTime - start < 5) {
            engine().runFrame();
        }
        // Half a second before the hand-over plus the loader's own 2 seconds.
        EXPECT_GE(engine().time().gameTime - start, 2.5);
        EXPECT_EQ(engine().scenes().activeName(), target);
    }
    // Menu is static and outlives the app, so it is put back for the tests that run later in the
    // same process.
    LoadingDidatico::Menu = false;
}

TEST_F(LessonLoader, AMissingSceneSaysSoAndTheChildStaysWhereTheyWere) {
    SceneObject& panel = scene().createObject("CanvasLoading");
    panel.setActive(false);
    // The target is set while the panel is inactive, so the loader already has it when it starts.
    panel.addComponent<Loading>()->Cena = "NaoExiste";
    panel.setActive(true);
    player().advance(2.1);
    EXPECT_TRUE(Log::contains("Loading: scene \"NaoExiste\" cannot be loaded"));
    // The failed loader hides its own panel, which leaves the message box as the thing to answer;
    // closing the box keeps the same scene.
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(engine().scenes().activeName(), "Teste");
    ASSERT_NE(scene().find("CanvasMsg"), nullptr);
    EXPECT_EQ(object("CanvasMsg/BoxMsg/CampoTxt").getComponent<Text>()->text, InfosControle::MsgTelaIndisponivel);
    player().tap("CanvasMsg/BoxMsg/BtnOK2");
    engine().runFrame();
    EXPECT_EQ(scene().find("CanvasMsg"), nullptr);
    EXPECT_EQ(engine().scenes().activeName(), "Teste");
}

class MainMenu : public ShellFixture {
protected:
    MainMenu() : ShellFixture("MenuPrincipal") {}
    MenuPrincipal& menu() { return *object("Controle").getComponent<MenuPrincipal>(); }
    AudioPlayer& theme() { return *object("Controle").getComponent<AudioPlayer>(); }
    bool soundOnShown() { return object("CanvasPrincipal/BoxMenu/BtnSomLigado").activeSelf(); }
    bool soundOffShown() { return object("CanvasPrincipal/BoxMenu/BtnSomDesligado").activeSelf(); }
};

TEST_F(MainMenu, SoundSwitchFlipsTheStoredValueAndTheTheme) {
    struct Case {
        const char* before;
        const char* after;
        bool playsAfter;
    };
    // An absent key is not the same as "S": the switch shows on but the theme is silent at the
    // start. The first tap then stores "N", as it does from "S".
    for (const Case& c : {Case{"S", "N", false}, Case{"N", "S", true}, Case{nullptr, "N", false}}) {
        SCOPED_TRACE(c.before == nullptr ? "absent" : c.before);
        store().deleteAll();
        if (c.before != nullptr) {
            store().setString("TocarSom", c.before);
        }
        startApp();
        EXPECT_EQ(theme().isPlaying(), c.before != nullptr && std::string(c.before) == "S");
        player().tap("CanvasPrincipal/BtnMenu");
        EXPECT_TRUE(object("CanvasPrincipal/BoxMenu").activeSelf());
        // The switch treats everything except "N" as on, whereas the theme check above asks for
        // "S".
        const bool onBefore = c.before == nullptr || std::string(c.before) != "N";
        EXPECT_EQ(soundOnShown(), onBefore);
        EXPECT_EQ(soundOffShown(), !onBefore);
        player().tap(onBefore ? "CanvasPrincipal/BoxMenu/BtnSomLigado" : "CanvasPrincipal/BoxMenu/BtnSomDesligado");
        EXPECT_EQ(store().getString("TocarSom"), c.after);
        EXPECT_EQ(theme().isPlaying(), c.playsAfter);
        EXPECT_EQ(soundOnShown(), c.playsAfter);
        EXPECT_EQ(soundOffShown(), !c.playsAfter);
        player().tap("CanvasPrincipal/BtnMenu");
        EXPECT_FALSE(object("CanvasPrincipal/BoxMenu").activeSelf());
    }
}

TEST_F(MainMenu, LogOffEmptiesTheStoreAndRestartsAtTheLoginForm) {
    store().setString("Usuario", "ana");
    // A second, unrelated key shows that logging off empties the whole store and not just the
    // user.
    store().setString("AtivComp_76", "S|N|N|N|N|N|N|N|N|S");
    player().tap("CanvasPrincipal/BtnMenu");
    player().tap("CanvasPrincipal/BoxMenu/BtnLogoff");
    // Cancel comes first to show that it closes the box and keeps the data, and that the box can
    // be opened again afterwards.
    player().tap("CanvasMsg/BoxMsg/BtnCancelar");
    EXPECT_EQ(scene().find("CanvasMsg"), nullptr);
    EXPECT_TRUE(store().hasKey("Usuario"));
    player().tap("CanvasPrincipal/BoxMenu/BtnLogoff");
    player().tap("CanvasMsg/BoxMsg/BtnOK");
    EXPECT_FALSE(store().hasKey("Usuario"));
    EXPECT_FALSE(store().hasKey("AtivComp_76"));
    engine().runFrame();
    ASSERT_EQ(engine().scenes().activeName(), "Abertura");
    player().advance(2.1);
    EXPECT_TRUE(object("CanvasPrincipal/CanvasLogin").activeInHierarchy());
}

TEST_F(MainMenu, ButtonsOpenTheirScreensThroughTheLoader) {
    EXPECT_TRUE(object("CanvasPrincipal/BtnSelfie").activeSelf());
    const std::pair<const char*, const char*> buttons[] = {
        {"BtnLicoes", "MenuDidaticos"}, {"BtnRA", "MenuRA"},     {"BtnPixel", "PixelArt"}, {"BtnPintar", "Pintar"},
        {"BtnSelfie", "Selfie"},        {"BtnGaleria", "Galeria"}, {"BtnAlbum", "Album"},
    };
    for (const auto& [button, target] : buttons) {
        SCOPED_TRACE(button);
        // Each tap leaves the loader open over the menu, so every button gets a new start. The
        // test reads the loader's target and does not wait for the scene.
        startApp();
        player().tap(std::string("CanvasPrincipal/") + button);
        EXPECT_TRUE(object("CanvasPrincipal/Load").activeSelf());
        EXPECT_EQ(object("CanvasPrincipal/Load").getComponent<Loading>()->Cena, target);
    }
}

TEST_F(MainMenu, SharedPlayerPlaysAResourceAndStops) {
    AudioPlayer* shared = Som::audioSourceEstatico.get();
    ASSERT_EQ(shared, object("Som").getComponent<AudioPlayer>()) << "the scene's Som shares its player";
    Som::TocaSomResource("Audios/SomEncaixe");
    EXPECT_TRUE(shared->isPlaying());
    EXPECT_TRUE(Log::contains("Som: Audios/SomEncaixe"));
    Som::ParaSom();
    EXPECT_FALSE(shared->isPlaying());
}

TEST(StartScene, OneThatCannotBeShownStopsTheStartWithItsMessage) {
    // The process id keeps test runs going on at the same time out of each other's folders.
    const auto content = std::filesystem::temp_directory_path() / ("lumora-start-" + std::to_string(::getpid()));
    std::filesystem::create_directories(content / "resources");
    std::filesystem::create_directories(content / "scenes");
    // The JSON breaks off in the middle of a key, so this scene exists but cannot be parsed. No
    // file is written for "Nenhuma", which covers the other failure.
    std::ofstream(content / "scenes" / "Abertura.json") << R"({"objects": [{"name": "Canvas", "posi)";
    std::ofstream(content / "settings.json") << R"({"webService": {"host": "127.0.0.1"}, "probeUrl": "http://127.0.0.1:1/"})";
    // Only errors are echoed during these failing starts; the level is global and is set back to
    // Info after the loop.
    Log::setEchoLevel(LogLevel::Error);
    for (const char* scene : {"Abertura", "Nenhuma"}) {
        AppOptions options;
        options.content = content;
        options.dataDir = content / "data";
        options.settings = content / "settings.json";
        options.startScene = scene;
        try {
            // The exception has to come from the constructor itself, so the line after it is
            // reached only when a broken start goes through.
            App app(std::move(options));
            ADD_FAILURE() << scene << " started";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(std::string(scene) == "Abertura" ? "Abertura.json: is not valid JSON"
                                                                               : "scene not found: Nenhuma"),
                      std::string::npos)
                << e.what();
        }
    }
    Log::setEchoLevel(LogLevel::Info);
    std::filesystem::remove_all(content);
}

} // namespace
} // namespace lumora::app::testing
