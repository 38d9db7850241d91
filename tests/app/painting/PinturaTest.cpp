/*
 * Drives the painting screen with taps and strokes and reads the outcome from scene objects, the
 * log and the saved files. Every test on that screen first calls abre, which stores the completion
 * strings and then loads the scene. Strokes and stamps become children of Desenho, and visiveis
 * lists those still showing, so undo, redo and the trash appear as changes in its count. Two of
 * the saving tests replace the clock or the capture service before they save. Unlocking, file
 * names and the timed logo are tested without the painting screen.
 */
#include "app/painting/GameManager.h"
#include "app/painting/Line.h"
#include "app/painting/Logo.h"
#include "app/painting/PaintLine.h"
#include "app/painting/habilitaImgPintura.h"
#include "app/painting/pinta.h"
#include "engine/data/Instantiate.h"
#include "engine/device/ScreenCapture.h"
#include "engine/device/WallClock.h"
#include "engine/render/ImagePixels.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/app/support/ImagensLiberadas.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <set>

namespace lumora::app::testing {
namespace {

// The tool bar with its buttons, which is hidden while a picture is saved. The closing slash lets
// a child's path be added directly.
constexpr const char* tira = "CanvasFerramentas/TiraParaSalvar/";

// The painting screen on the whole app, headless, opened with the completion strings a test gives.
class PinturaTest : public ShellFixture {
protected:
    PinturaTest() : ShellFixture("MenuPrincipal") {}

    // The defaults mark lessons 1 and 3 and the second AR entry as done, which unlocks pictures 0,
    // 2 and 11. An empty optional leaves its key unwritten, which differs from storing an empty
    // string.
    void abre(const std::optional<std::string>& licoes = "S|N|S|N|N|N|N|N|N|N",
              const std::optional<std::string>& ra = "N|S|N") {
        store().deleteAll();
        if (licoes) {
            store().setString("AtivComp_76", *licoes);
        }
        if (ra) {
            store().setString("AtivCompRA_76", *ra);
        }
        // The strings must be stored by now, so that the scene finds them when it opens; the two
        // frames after it let the change of scene take effect.
        engine().scenes().load("Pintar");
        player().frames(2);
        ASSERT_EQ(engine().activeScene().name(), "Pintar");
    }

    GameManager& gm() { return *object("Controle").getComponent<GameManager>(); }
    void toca(const std::string& caminho) { player().tap(std::string(tira) + caminho); }
    // A point of the drawing area, in fractions of its size from its centre.
    Vec2 area(float fx, float fy) {
        // Corners 0 and 2 are opposite, so their mean is the centre. With x from 100 to 900, fx =
        // -0.3 gives 500 - 240 = 260; fractions from -0.5 to 0.5 stay inside the area.
        const auto c = object("CanvasPintura/ImgPintar").worldCorners();
        return {(c[0].x + c[2].x) / 2 + fx * (c[2].x - c[0].x), (c[0].y + c[2].y) / 2 + fy * (c[2].y - c[0].y)};
    }
    // The middle point lies 0.1 above the ends, so traca(0) passes through area(0, 0.1).
    void traca(float y) { player().stroke({area(-0.3F, y), area(0, y + 0.1F), area(0.3F, y)}); }
    std::vector<SceneObject*> visiveis() {
        std::vector<SceneObject*> v;
        for (SceneObject* o : object("Desenho").children()) {
            // A child may be hidden or waiting for its destruction and still be in the list, so
            // counting children alone would give too many.
            if (o->activeSelf() && !o->isDestroyQueued()) {
                v.push_back(o);
            }
        }
        return v;
    }
    std::filesystem::path pasta() { return root_ / "data"; }
    // The directory lists its files in no fixed order, so front() is used only after a check that
    // there is exactly one.
    std::vector<std::filesystem::path> pinturas() {
        std::vector<std::filesystem::path> achadas;
        for (const auto& e : std::filesystem::directory_iterator(pasta())) {
            if (e.path().filename().string().starts_with("Pintura_")) {
                achadas.push_back(e.path());
            }
        }
        return achadas;
    }
};

TEST(PinturaImagens, UnlockOnlyOnAnExplicitSWithARPicturesFromTen) {
    // Lesson entry i opens picture i and AR entry k opens picture 10 + k, whatever the length of
    // the lesson string: "S|S" with "S" gives 0, 1 and 10. Only a capital S counts, so "|N|s|S"
    // leaves just 3.
    verificaImagens(
        habilitaImgPintura::imagensLiberadas,
        {
            {"lessons 1 and 3, AR 2", "S|N|S|N|N|N|N|N|N|N", "N|S|N", {0, 2, 11}},
            {"nothing stored", "", "", {}},
            {"a short lesson string does not shift the AR pictures", "S|S", "S", {0, 1, 10}},
            {"anything but S stays locked", "|N|s|S", "N||x", {3}},
            {"all done", "S|S|S|S|S|S|S|S|S|S", "S|S|S", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        });
}

TEST_F(PinturaTest, ListsTheUnlockedPicturesInOrderWithTheirImages) {
    abre();
    std::vector<std::string> nomes;
    for (SceneObject* botao : object(std::string(tira) + "PainelImagens/ScrollImgs/Viewport/ContentImgs").children()) {
        nomes.push_back(botao->name());
        const auto* imagem = botao->getComponentInChildren<RawImage>(true);
        ASSERT_NE(imagem, nullptr);
        EXPECT_TRUE(imagem->texture) << botao->name();
    }
    EXPECT_EQ(nomes, (std::vector<std::string>{"0", "2", "11"}));
    // Choosing a picture in the list puts the large image of the same number into the drawing
    // area.
    toca("PainelImagens/ScrollImgs/Viewport/ContentImgs/11");
    EXPECT_EQ(object("CanvasPintura/ImgPintar").getComponent<RawImage>()->texture,
              engine().resources().load<Texture>("Imagens/Livro_76/ImgPintar_11"));
}

TEST(PinturaNomes, DayMonthYearAndTimeWithoutLeadingZeros) {
    struct Caso {
        WallTime quando;
        const char* nome;
    };
    // The parts of the time are joined without padding: 9:07:30 becomes 9730 and midnight 000.
    // Different times can therefore share a name, which the next test relies on.
    const Caso casos[] = {
        {{2020, 12, 1, 10, 5, 3}, "Pintura_1-12-2020-1053"},
        {{2019, 3, 5, 9, 7, 30}, "Pintura_5-3-2019-9730"},
        {{2024, 1, 31, 0, 0, 0}, "Pintura_31-1-2024-000"},
        {{2025, 10, 9, 23, 59, 59}, "Pintura_9-10-2025-235959"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(pinta::NomePintura(c.quando), c.nome);
    }
}

TEST_F(PinturaTest, ASecondPictureUnderTheSameNameIsSavedBesideTheFirst) {
    abre();
    // 01:15:03 and 11:05:03 both give "-1153".
    auto relogio = std::make_shared<FixedWallClock>(WallTime{2026, 1, 1, 1, 15, 3});
    // The test keeps its own share of the clock, so setting its time later also changes what the
    // engine reads.
    engine().provide<WallClock>(relogio);
    toca("Botoes/BtnSalvar");
    // The save button sits in the tool bar, which is hidden during a save; the wait brings it back
    // before the second tap.
    player().advance(1.2);
    relogio->time = {2026, 1, 1, 11, 5, 3};
    toca("Botoes/BtnSalvar");
    player().advance(1.2);
    EXPECT_TRUE(std::filesystem::is_regular_file(pasta() / "Pintura_1-1-2026-1153.png"));
    EXPECT_TRUE(std::filesystem::is_regular_file(pasta() / "Pintura_1-1-2026-1153_2.png"));
}

TEST_F(PinturaTest, SavedPictureLeavesOutTheToolsAndTheFlashComesAfterTheWrite) {
    abre();
    toca("PainelImagens/ScrollImgs/Viewport/ContentImgs/0");
    traca(0);
    // The comparison picture is taken while the tools still show, so the two images should differ
    // at the pencil and agree on the stroke.
    const auto antes = root_ / "antes.png";
    ASSERT_TRUE(player().screenshot(antes));
    const Vec2 lapis = player().screenPointOf(object(std::string(tira) + "Ferramentas/PencilTool"));
    // Emptied here so that a camera sound found later can only come from this save.
    Log::clear();
    toca("Botoes/BtnSalvar");
    // The tools are hidden and the logo moved at once, before any frame is captured. A tenth of a
    // second later the file exists and the flash has sounded; after one more second the screen is
    // as before.
    EXPECT_FALSE(object(std::string(tira)).activeSelf());
    EXPECT_FLOAT_EQ(object("CanvasFerramentas/Logo").anchoredPosition().x, pinta::logoSalvando);
    player().advance(0.1);
    ASSERT_EQ(pinturas().size(), 1U);
    EXPECT_TRUE(Log::contains("Som: Audios/camera_flash"));
    player().advance(1);
    EXPECT_TRUE(object(std::string(tira)).activeSelf());
    EXPECT_FLOAT_EQ(object("CanvasFerramentas/Logo").anchoredPosition().x, pinta::logoParado);

    const ImagePixels salva = ImagePixels::load(pinturas().front());
    const ImagePixels tela = ImagePixels::load(antes);
    ASSERT_FALSE(salva.empty());
    ASSERT_EQ(salva.width, tela.width);
    auto pixel = [](const ImagePixels& p, Vec2 at) {
        const auto x = static_cast<std::size_t>(at.x);
        // Screen y grows upwards while image rows run from the top: at a height of 720, y = 0
        // reads row 719. Each pixel takes four bytes, and alpha is left out of the comparison.
        const auto y = static_cast<std::size_t>(static_cast<float>(p.height) - 1 - at.y);
        const std::size_t i = (y * static_cast<std::size_t>(p.width) + x) * 4;
        return std::array<int, 3>{p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
    };
    EXPECT_NE(pixel(salva, lapis), pixel(tela, lapis)) << "the pencil tool is in the saved picture";
    // This is the middle point of the stroke drawn by traca(0).
    EXPECT_EQ(pixel(salva, area(0, 0.1F)), pixel(tela, area(0, 0.1F))) << "the stroke is missing";
}

TEST_F(PinturaTest, AFailedWriteIsReportedAndPlaysNoFlash) {
    abre();
    // The capture answers that nothing could be written.
    auto captura = std::make_shared<RecordingScreenCapture>();
    // Put in place after the screen has opened and before the tap on save, so that this save is
    // the one it answers.
    engine().provide<ScreenCapture>(captura);
    Log::setEchoLevel(LogLevel::Error);
    Log::clear();
    toca("Botoes/BtnSalvar");
    player().advance(0.1);
    EXPECT_FALSE(Log::contains("Som: Audios/camera_flash"));
    bool avisou = false;
    // The message may stand in any text of the scene, so all of them are searched.
    for (const Text* texto : scene().findComponents<Text>()) {
        avisou = avisou || texto->text == InfosControle::MsgErroSalvar;
    }
    EXPECT_TRUE(avisou);
    // A failed write is not tried again within this time.
    ASSERT_EQ(captura->requests.size(), 1U);
    EXPECT_TRUE(captura->requests[0].stem.starts_with("Pintura_"));
}

TEST_F(PinturaTest, SecondPointIsAlwaysKeptThenPointsCloserThanTheOffsetAreDropped) {
    abre();
    SceneObject& traco = *instantiate("Prefabs/Pintar/Traco", &object("Desenho"));
    Line& line = *traco.getComponent<Line>();
    // Five points go in and four stay. The second is kept although it has the same x and y as the
    // first. 1.03 is only 0.03 from the last kept point and is dropped; 1.06 is 0.06 from it and
    // stays, because the distance is measured from the last kept point, not from the dropped one.
    // The z of 5 is replaced by the line's own.
    line.AddPoint({1, 1, 5});
    line.AddPoint({1, 1, 0});
    line.AddPoint({1.03F, 1, 0});
    line.AddPoint({1.06F, 1, 0});
    line.AddPoint({1.5F, 1.4F, 0});
    ASSERT_EQ(line.points.size(), 4U);
    EXPECT_EQ(line.points[2], Vec3(1.06F, 1, 0));
    EXPECT_EQ(line.points[0].z, line.pointZPosition);
    // The renderer was filled point by point, and it must hold what one rebuild from the kept
    // points gives.
    BezierPath inteiro;
    inteiro.Interpolate(line.points, Line::escalaBezier);
    EXPECT_EQ(traco.getComponent<PolylineRenderer>()->positions(), inteiro.GetDrawingPoints());
}

TEST_F(PinturaTest, TrashNoKeepsTheDrawingYesClearsItAndTheNextStrokeIsFirstAgain) {
    abre();
    traca(0);
    traca(0.2F);
    ASSERT_EQ(visiveis().size(), 2U);
    toca("Botoes/BtnLixeira");
    EXPECT_TRUE(object("CanvasFerramentas/TrashConfirmDialog").activeSelf());
    player().tap("CanvasFerramentas/TrashConfirmDialog/whiteArea/NoButton");
    EXPECT_FALSE(object("CanvasFerramentas/TrashConfirmDialog").activeSelf());
    EXPECT_EQ(visiveis().size(), 2U);
    // Two strokes have used orders 1 and 2, and closing the dialog with No leaves the counter
    // alone.
    EXPECT_EQ(gm().currentSortingOrder, 2);

    toca("Botoes/BtnLixeira");
    player().tap("CanvasFerramentas/TrashConfirmDialog/whiteArea/YesButton");
    EXPECT_TRUE(visiveis().empty());
    // The press on a tool right after does not draw under the tool bar.
    toca("Ferramentas/PencilTool");
    EXPECT_TRUE(visiveis().empty());
    traca(-0.2F);
    ASSERT_EQ(visiveis().size(), 1U);
    // Clearing has also reset the counter; otherwise this stroke would get order 3.
    EXPECT_EQ(visiveis()[0]->getComponent<Line>()->sortingOrder, 1);
}

TEST_F(PinturaTest, UndoAndRedoTakeBackStrokesStampsAndAClear) {
    abre();
    toca("PainelImagens/ScrollImgs/Viewport/ContentImgs/0");
    const auto picture = object("CanvasPintura/ImgPintar").getComponent<RawImage>()->texture;
    traca(0);
    traca(0.2F);
    toca("Ferramentas/StampTool");
    player().tap(area(0.2F, -0.2F));
    ASSERT_EQ(visiveis().size(), 3U);

    // The steps come off in reverse order: first the stamp, then the second stroke. The redo
    // returns that stroke and sets the sorting order back to 2, with the stamp still waiting to be
    // redone.
    toca("Botoes/BtnDesfazer");
    toca("Botoes/BtnDesfazer");
    EXPECT_EQ(visiveis().size(), 1U);
    toca("Botoes/BtnRefazer");
    EXPECT_EQ(visiveis().size(), 2U);
    EXPECT_EQ(gm().currentSortingOrder, 2);

    // The trash, then undo: the drawing and the picture come back.
    toca("Botoes/BtnLixeira");
    player().tap("CanvasFerramentas/TrashConfirmDialog/whiteArea/YesButton");
    EXPECT_TRUE(visiveis().empty());
    toca("Botoes/BtnDesfazer");
    EXPECT_EQ(visiveis().size(), 2U);
    EXPECT_EQ(object("CanvasPintura/ImgPintar").getComponent<RawImage>()->texture, picture);
    EXPECT_EQ(gm().currentSortingOrder, 2);

    // A new stamp drops the stamp that could have been redone.
    player().tap(area(-0.2F, -0.2F));
    // Gives a queued destruction one frame to happen before the children are counted.
    player().frames(1);
    EXPECT_FALSE(gm().historico().podeRefazer());
    // Two strokes and the new stamp: the dropped stamp is really removed, not just hidden.
    EXPECT_EQ(object("Desenho").childCount(), 3U);

    // Sixty more stamps: at least fifty steps can be taken back.
    for (int i = 0; i < 60; ++i) {
        // The stamps run from x = -0.4 to about 0.37, so all sixty land inside the drawing area.
        player().tap(area(-0.4F + 0.013F * static_cast<float>(i), -0.4F));
    }
    for (int i = 0; i < 55; ++i) {
        toca("Botoes/BtnDesfazer");
    }
    // Two strokes, one stamp and sixty more make 63 steps; 55 taken back leave 8.
    EXPECT_EQ(visiveis().size(), 8U);
}

TEST_F(PinturaTest, PaletteChoicesWidthsAndStampTilts) {
    abre();
    GameManager& g = gm();
    // Entry 3 of the pencils: every tool that is not its own cursor and has an entry 3 shows it.
    toca("Paleta/ContentFerramentas/Lapis_Verde");
    // The chosen index belongs to all tools together, which is why a pencil colour also changes
    // the watercolour icon.
    EXPECT_EQ(ToolPaint::selectedContentIndex, 3);
    const auto icone = [&](const char* ferramenta) {
        return object(std::string(tira) + "Ferramentas/" + ferramenta).getComponent<Image>()->sprite;
    };
    EXPECT_EQ(icone("PencilTool"), engine().resources().load<Texture>("Imagens/Pintar/Lapis_Verde"));
    EXPECT_EQ(icone("WaterColorTool"), engine().resources().load<Texture>("Imagens/Pintar/Aquarela_Verde"));
    EXPECT_EQ(icone("StampTool"), engine().resources().load<Texture>("Imagens/Pintar/Carimbo"));

    // The last pencil, then the stamps: they have fewer entries, so their last one is taken.
    toca("Paleta/ContentFerramentas/Lapis_Preto");
    toca("Ferramentas/StampTool");
    ASSERT_TRUE(g.currentToolContent);
    EXPECT_EQ(g.currentToolContent->object().name(), "Carimbo_sparkles");

    // A width chosen with the stamp tool changes nothing.
    const ThicknessSize* largura = g.currentThickness.get();
    toca("Larguras/Largura3");
    // Compares the pointer itself: the very same width object must still be selected.
    EXPECT_EQ(g.currentThickness.get(), largura);

    std::set<int> inclinacoes;
    for (int i = 0; i < 120; ++i) {
        // The stamps may all land on one spot, since only their tilts are compared.
        player().tap(area(0, 0));
    }
    for (SceneObject* carimbo : visiveis()) {
        const float z = carimbo->eulerAngles().z;
        // Angles are read from 0 to 360, so a tilt to the other side comes back as 345 and is
        // turned into -15.
        const float graus = z > 180 ? z - 360 : z;
        EXPECT_NEAR(graus, std::round(graus), 1e-3);
        inclinacoes.insert(static_cast<int>(std::lround(graus)));
        EXPECT_EQ(carimbo->getComponent<SpriteRenderer>()->sprite,
                  engine().resources().load<Texture>("Imagens/Carimbos/sparkles"));
    }
    ASSERT_FALSE(inclinacoes.empty());
    // The tilts span 30 whole degrees, from -15 to 14, with 15 itself left out. Both ends must
    // turn up among the 120 stamps for these checks to pass.
    EXPECT_EQ(*inclinacoes.begin(), -15);
    EXPECT_EQ(*inclinacoes.rbegin(), 14);
}

TEST_F(PinturaTest, DripsRunDownFromPaintBrushStrokesAndStopAtTheirTarget) {
    abre();
    toca("Ferramentas/PaintTool");
    player().stroke({area(-0.4F, 0), area(0, 0.1F), area(0.4F, 0), area(0.4F, 0.3F)});
    const auto gotas = scene().findComponents<PaintLine>();
    ASSERT_GE(gotas.size(), 2U) << "one drip every quarter second of drawing";
    for (const PaintLine* gota : gotas) {
        // Each drip, wherever it started on the stroke, has to aim below its first point.
        EXPECT_LT(gota->targetPoint.y, gota->firstPoint.y);
    }
    // The fastest and the slowest drip: the fast one settles on its target, the slow one still runs.
    auto gota = [&](float velocidade) {
        SceneObject& o = *instantiate("Prefabs/Pintar/Gota", &object("Desenho"));
        PaintLine& p = *o.getComponent<PaintLine>();
        // Both ends start at the origin, so the drip has no length yet. Target, widths and speeds
        // are set before Begin, which comes last and starts the run.
        p.firstPoint = p.secondPoint = {0, 0, 0};
        p.targetPoint = {0, -1.3F, 0};
        p.startWidth = 0.1F;
        p.targetWidth = 0.02F;
        p.moveLerpSpeed = p.widthLerpSpeed = velocidade;
        p.Begin();
        return &p;
    };
    PaintLine* rapida = gota(6);
    PaintLine* lenta = gota(0.1F);
    player().advance(3);
    EXPECT_FALSE(rapida->isLerping);
    // An exact comparison: the finished drip must sit on its target, not merely close to it.
    EXPECT_EQ(rapida->secondPoint, rapida->targetPoint);
    // Point 1 of the drawn line is the moving end, so the picture has to agree with the drip's own
    // fields.
    EXPECT_EQ(rapida->renderer()->positionAt(1), rapida->targetPoint);
    EXPECT_FLOAT_EQ(rapida->renderer()->endWidth, 0.02F);
    EXPECT_TRUE(lenta->isLerping);
    // Still running, yet it has moved down, so it is slow and not stuck.
    EXPECT_LT(lenta->secondPoint.y, 0);
}

class LogoTest : public ShellFixture {};

TEST_F(LogoTest, OpensTheNextScreenAfterItsSleepTimeAndNothingWithoutOne) {
    auto* logo = scene().createObject("Logo").addComponent<Logo>();
    logo->sleepTime = 1;
    logo->nextSceneName = "MenuPrincipal";
    // This logo's time is up at 0.5 seconds, but it has no next scene. The check at 0.9 thus shows
    // that it opens nothing, and that the first logo has not acted before its full second.
    scene().createObject("Parado").addComponent<Logo>()->sleepTime = 0.5;
    player().advance(0.9);
    EXPECT_EQ(engine().scenes().activeName(), "Teste");
    // Now 1.1 seconds have passed, just beyond the first logo's sleep time.
    player().advance(0.2);
    EXPECT_EQ(engine().scenes().activeName(), "MenuPrincipal");
}

} // namespace
} // namespace lumora::app::testing
