/*
 * Drives the selfie screen headless: which camera it takes, what the saved picture contains, how
 * the file is named and what leaving the screen does. Cameras and clock are replaced before the
 * scene opens, so that colours and file names are known beforehand. Pictures are compared by
 * reading single pixels at screen points, and the saved files are read from the same data folder
 * the app writes to.
 */
#include "app/photos/Selfie.h"
#include "app/shell/ImagemSalva.h"
#include "engine/device/WallClock.h"
#include "engine/ui/Text.h"
#include "tests/app/photos/PhotosFixture.h"

namespace lumora::app::testing {
namespace {

constexpr const char* tela = "CanvasSelfie/";

class SelfieTest : public PhotosFixture {
protected:
    Selfie& selfie() { return *object("Controle").getComponent<Selfie>(); }
    bool ativo(const std::string& caminho) { return object(std::string(tela) + caminho).activeSelf(); }
    std::size_t filtros() {
        std::size_t n = 0;
        for (SceneObject* o : object(std::string(tela) + "BoxImgFiltro").children()) {
            // Overlays already queued for destruction count as gone, even before the frame that
            // removes them.
            n += o->isDestroyQueued() ? 0 : 1;
        }
        return n;
    }
};

TEST_F(SelfieTest, ShowsTheLastFrontCameraOfTheListAndStopsItHoweverTheScreenIsLeft) {
    std::vector<std::unique_ptr<CameraSource>> cameras;
    // OpenCV colours are blue, green, red, so these cameras are red, green and blue. One pixel
    // then tells which of them is on screen.
    cameras.push_back(std::make_unique<StillCamera>("frente 1", true, cv::Scalar(0, 0, 255)));
    cameras.push_back(std::make_unique<StillCamera>("frente 2", true, cv::Scalar(0, 255, 0)));
    cameras.push_back(std::make_unique<StillCamera>("traseira", false, cv::Scalar(255, 0, 0)));
    // Has to come before the scene is loaded, because Selfie makes its choice from the cameras
    // present when it opens.
    useCameras(std::move(cameras));
    abre("Selfie");
    EXPECT_TRUE(selfie().achou);
    // Both "frente" cameras qualify and the later one wins; "traseira" is last in the list but is
    // not a front camera.
    EXPECT_EQ(selfie().CameraFrente.name, "frente 2");
    auto& feed = engine().service<CameraFeed>();
    ASSERT_NE(feed.source(), nullptr);
    EXPECT_TRUE(feed.source()->isOpen());
    ASSERT_TRUE(player().screenshot(root_ / "tela.png"));
    const ImagePixels quadro = ImagePixels::load(root_ / "tela.png");
    // The middle of the screen, away from the buttons, shows the camera's green.
    EXPECT_EQ(cor(quadro, {static_cast<float>(quadro.width) / 2, static_cast<float>(quadro.height) / 2}),
              (std::array<int, 3>{0, 255, 0}));
    // Leaving without the back button (the main menu's loader, a key, the app's end) stops it too.
    abre("MenuPrincipal");
    // The feed was fetched while the selfie scene was open and belongs to the engine, so it can
    // still be asked after the scene has gone.
    EXPECT_FALSE(feed.held());
    EXPECT_FALSE(feed.source()->isOpen());
}

TEST(ImagemSalvaNome, DayMonthYearAndTimeWithoutLeadingZeros) {
    struct Caso {
        const char* prefixo;
        WallTime quando;
        const char* nome;
    };
    // Hour, minute and second are joined without padding or separators: 9:07:30 becomes 9730 and
    // midnight becomes 000. Different times can therefore share a name.
    const Caso casos[] = {
        {"Selfie_", {2021, 12, 31, 23, 59, 5}, "Selfie_31-12-2021-23595"},
        {"Selfie_", {2019, 3, 5, 9, 7, 30}, "Selfie_5-3-2019-9730"},
        {"Pintura_", {2024, 1, 31, 0, 0, 0}, "Pintura_31-1-2024-000"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(ImagemSalva::nome(c.prefixo, c.quando), c.nome);
    }
}

TEST_F(SelfieTest, WithoutACameraThePictureHoldsTheOverlaysAndNotTheButtonsWhichComeBackTwoSecondsLater) {
    // 01:15:03 and 11:05:03 give the same name: the second picture of that second is numbered.
    engine().provide<WallClock>(std::make_shared<FixedWallClock>(WallTime{2021, 12, 31, 23, 59, 5}));
    abre("Selfie");
    EXPECT_FALSE(selfie().achou);
    // The reference picture: buttons visible, no overlay yet. Both colour comparisons below are
    // made against it.
    ASSERT_TRUE(player().screenshot(root_ / "antes.png"));
    const ImagePixels antes = ImagePixels::load(root_ / "antes.png");

    player().tap(std::string(tela) + "BtnMenu");
    EXPECT_TRUE(ativo("BoxFiltro"));
    player().tap(std::string(tela) + "BoxFiltro/Filtros/Filtro0");
    EXPECT_FALSE(ativo("BoxFiltro")) << "laying an overlay closes the menu";
    ASSERT_EQ(filtros(), 1U);
    // Both points are taken now, while the overlay and the shutter are on screen; the shutter is
    // hidden by the tap that follows.
    const Vec2 filtro = player().screenPointOf(*object(std::string(tela) + "BoxImgFiltro").child(0));
    const Vec2 botao = player().screenPointOf(object(std::string(tela) + "BTN"));

    player().tap(std::string(tela) + "BTN");
    // The buttons go at the tap itself and the file is checked one frame later, so the picture is
    // drawn without them.
    EXPECT_FALSE(ativo("BTN"));
    EXPECT_FALSE(ativo("BtnMenu"));
    EXPECT_FALSE(ativo("BtnVoltar"));
    player().frames(1);
    ASSERT_EQ(fotos(), (std::vector<std::string>{"Selfie_31-12-2021-23595.png"}));
    const ImagePixels foto = ImagePixels::load(pasta() / fotos().front());
    // The same pixel is compared in both pictures, which makes sense only if they have the same
    // size.
    ASSERT_EQ(foto.width, antes.width);
    EXPECT_NE(cor(foto, filtro), cor(antes, filtro)) << "the overlay is missing from the picture";
    EXPECT_NE(cor(foto, botao), cor(antes, botao)) << "the shutter is in the picture";

    // Stops just short of the restore time, then the next 0.2 seconds carry it past. The overlay
    // stays as long as the buttons are hidden and goes when they return.
    player().advance(Selfie::tempoRestaura - 0.1);
    EXPECT_FALSE(ativo("BTN"));
    EXPECT_EQ(filtros(), 1U);
    player().advance(0.2);
    EXPECT_TRUE(ativo("BTN"));
    EXPECT_TRUE(ativo("BtnMenu"));
    EXPECT_TRUE(ativo("BtnVoltar"));
    EXPECT_FALSE(ativo("BoxFiltro"));
    EXPECT_EQ(filtros(), 0U);

    // The clock is still fixed, so this picture asks for the same name and gets _2 instead of
    // overwriting the first.
    player().tap(std::string(tela) + "BTN");
    player().frames(1);
    EXPECT_EQ(fotos(), (std::vector<std::string>{"Selfie_31-12-2021-23595.png", "Selfie_31-12-2021-23595_2.png"}));
    // Nothing alarming: no message box, no error.
    for (const Text* texto : scene().findComponents<Text>()) {
        EXPECT_EQ(texto->object().path().find("CanvasMsg"), std::string::npos) << texto->text;
    }
    for (const auto& linha : Log::lines()) {
        EXPECT_NE(linha.level, LogLevel::Error) << linha.text;
    }
}

TEST_F(SelfieTest, AFilterNumberOutsideTheListLaysNothing) {
    abre("Selfie");
    Log::setEchoLevel(LogLevel::Error);
    // The two nearest numbers outside the list: one below the first index and one past the last.
    for (const int id : {-1, static_cast<int>(selfie().ListaFiltros.size())}) {
        selfie().Filtro(id);
        EXPECT_TRUE(Log::contains("no filter " + std::to_string(id))) << id;
    }
    EXPECT_EQ(filtros(), 0U);
    // The overlay call and the clearing come in the same frame, so clearing must also catch what
    // was asked for just before it.
    selfie().Filtro(5);
    selfie().LimparTodosFiltro();
    player().frames(1);
    EXPECT_EQ(filtros(), 0U);
}

TEST_F(SelfieTest, BackShowsTheLoaderAndHidesTheCompanion) {
    abre("Selfie");
    player().tap(std::string(tela) + "BtnVoltar");
    // The loader is up straight after the tap, while this scene is still active; the main menu
    // arrives some frames later.
    EXPECT_TRUE(ativo("Load"));
    EXPECT_FALSE(ativo("Buddy"));
    EXPECT_TRUE(runUntilScene("MenuPrincipal"));
}

} // namespace
} // namespace lumora::app::testing
