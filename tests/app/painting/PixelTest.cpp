/*
 * Plays the colouring screen end to end: which figures are unlocked, how a figure is built,
 * painting, recording a finished one, zooming, the AR panel and sound. A test opens the screen
 * with abreTela, picks a figure, lets the loading phase pass, then taps or calls the Pixel
 * component and reads the scene objects back. Direct calls reach the component's own guards, which
 * a disabled or covered button would hide. Results are tied together by the figure table, the
 * completion string in the store and the EventSystem object, whose active state tells whether
 * touches are accepted.
 */
#include "PixelFixture.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldBounds.h"

namespace lumora::app::testing {
namespace {

// One letter for each of the thirteen figures, in figure order; it is also what the screen stores
// when no record exists.
const std::string todasN = "N|N|N|N|N|N|N|N|N|N|N|N|N";
const std::string licoesS = "S|S|S|S|S|S|S|S|S|S";

class PixelScreen : public PixelFixture {
protected:
    SceneObject& celula(int r, int c) { return object(celulas + ("Bt" + std::to_string(r) + "_" + std::to_string(c))); }
    // Takes the zero-based object index: cor(1) is the swatch labelled 2.
    SceneObject& cor(int k) { return object(cores + std::to_string(k)); }
    // Needs a Text at or below the object. pintaTudo also reads cells already painted, whose
    // number has been switched off.
    static const std::string& rotulo(const SceneObject& o) { return o.getComponentInChildren<Text>(true)->text; }
    static Color corDe(const SceneObject& o) { return o.getComponent<Image>()->color; }
    bool entradaLigada() { return object("EventSystem").activeSelf(); }
    // Touches stay blocked for exactly the sound's length.
    void esperaSom(const std::shared_ptr<AudioClip>& som) {
        // Call it right after the sound starts. The first check falls 0.05 s before the end and
        // the second 0.05 s after it, a margin that also absorbs the single frame some callers
        // have already run.
        ASSERT_TRUE(som);
        player().advance(som->lengthSeconds() - 0.05);
        EXPECT_FALSE(entradaLigada()) << "still blocked before the sound ends";
        player().advance(0.1);
        EXPECT_TRUE(entradaLigada());
    }
    const Figura& figura(int n) { return object("Controle").getComponent<PixelData>()->Figuras[static_cast<std::size_t>(n)]; }

    // Selects each cell's colour and paints it, through the component, all but `deixar` cells.
    void pintaTudo(std::size_t deixar = 0) {
        // Gathers the labelled cells, painted ones included. Painting those again changes nothing,
        // so a call with 1 followed by a call with 0 adds just the last cell: 96 of 97, then 97.
        std::vector<SceneObject*> pintar;
        for (SceneObject* c : object(std::string(celulas).substr(0, std::string(celulas).size() - 1)).children()) {
            if (!rotulo(*c).empty()) {
                pintar.push_back(c);
            }
        }
        // Adding to i rather than subtracting from size() keeps the unsigned arithmetic from
        // wrapping when deixar exceeds the number of cells. The cells left over are the last in
        // child order.
        for (std::size_t i = 0; i + deixar < pintar.size(); ++i) {
            // The label is the 1-based colour number, so "2" selects object Cor1.
            pixel().SelecionaCor(&cor(std::stoi(rotulo(*pintar[i])) - 1));
            pixel().PintaPixel(pintar[i]);
        }
        player().frames(1);
    }
};

TEST_F(PixelScreen, ChoicePanelUnlocksAndMarksFiguresFromTheCompletionStrings) {
    // One letter per figure button, the ten lessons then the three AR ones:
    // L locked, A available, F available and finished.
    struct Case {
        std::optional<std::string> licoes, ra, pixel;
        std::string looks;
    };
    // In the third case figure 1 is recorded as finished but its lesson is N, so it stays locked:
    // the lock wins over the mark. Figure 10 has S in both strings and gives F; figure 12 has S
    // for AR and N for painting and gives A. In the last case the text before the bar is empty, so
    // figure 10 is locked and 11 available.
    const Case cases[] = {
        {"N|N|N|N|N|N|N|N|N|N", "N|N|N", std::nullopt, "LLLLLLLLLLLLL"},
        {"S|S|N|N|N|N|N|N|N|N", "N|N|N", todasN, "AALLLLLLLLLLL"},
        {"S|N|S|N|N|N|N|N|N|S", "S|N|S", "S|S|N|N|N|N|N|N|N|N|S|S|N", "FLALLLLLLAFLA"},
        {licoesS, "S|S|S", "S|S|S|S|S|S|S|S|S|S|S|S|S", "FFFFFFFFFFFFF"},
        // Nothing recorded, or strings cut short: only an explicit "S" unlocks.
        {std::nullopt, std::nullopt, std::nullopt, "LLLLLLLLLLLLL"},
        {"S|S", "S", "S", "FALLLLLLLLALL"},
        {"", "|S", "", "LLLLLLLLLLLAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.licoes.value_or("(none)") + " / " + c.ra.value_or("(none)") + " / " + c.pixel.value_or("(none)"));
        abreTela(c.licoes, c.ra, c.pixel);
        // A missing record is replaced by thirteen N on opening; an existing one, even short or
        // empty, is left as it was.
        EXPECT_EQ(store().getString(Pixel::chavePixel), c.pixel.value_or(todasN));
        for (int n = 0; n < 13; ++n) {
            SCOPED_TRACE("figure " + std::to_string(n));
            SceneObject& botao = object(n < 10 ? figuras + std::to_string(n) : figurasRA + std::to_string(n - 10));
            const char look = c.looks[static_cast<std::size_t>(n)];
            EXPECT_EQ(botao.getComponent<Button>()->interactable(), look != 'L');
            // The picture is tinted nearly opaque black while locked; white leaves its own colours
            // as they are.
            EXPECT_EQ(corDe(*botao.child(0)), look == 'L' ? (Color{0, 0, 0, 0.9F}) : Color::white());
            EXPECT_EQ(botao.child(1)->activeSelf(), look == 'L') << "padlock";
            EXPECT_EQ(botao.child(2)->activeSelf(), look == 'F') << "finished mark";
        }
    }
}

TEST_F(PixelScreen, OpeningAFigureBuildsItsCellsPaletteAndLoadingAnimation) {
    abreTela(licoesS, "N|N|N", todasN);
    // Taps directly instead of using abreFigura, which would skip past the loading phase examined
    // below.
    player().tap(figuras + std::string("0"));
    EXPECT_FALSE(object("CanvasPixel/BoxEscolheJogo").activeSelf());
    SceneObject& content = object(std::string(celulas).substr(0, std::string(celulas).size() - 1));
    // Cells are created row by row, so cell (r, c) is child r * 11 + c: child 10 ends row 0, and
    // child 120 is 10 * 11 + 10.
    ASSERT_EQ(content.childCount(), 121U);
    EXPECT_EQ(content.child(0)->name(), "Bt0_0");
    EXPECT_EQ(content.child(10)->name(), "Bt0_10");
    EXPECT_EQ(content.child(120)->name(), "Bt10_10");
    EXPECT_EQ(pixel().TotalPixelsDesenho, 97);
    const Figura& f = figura(0);
    for (int r = 0; r < 11; ++r) {
        for (int c = 0; c < 11; ++c) {
            const int v = f.Linhas[static_cast<std::size_t>(r)].Pixel[static_cast<std::size_t>(c)];
            SceneObject& cell = celula(r, c);
            EXPECT_EQ(rotulo(cell), v == 0 ? "" : std::to_string(v)) << cell.name();
            EXPECT_EQ(corDe(cell).a, v == 0 ? 0.0F : 1.0F) << cell.name();
            // A blank cell is transparent and has no click listener, so pressing it can neither
            // paint nor count as a mistake.
            EXPECT_EQ(cell.getComponent<Button>()->onClick.listenerCount(), v == 0 ? 0U : 1U) << cell.name();
        }
    }
    // Cutting the three letters of "Cor" off the prefix leaves the path of the swatches' parent.
    ASSERT_EQ(object(std::string(cores).substr(0, std::string(cores).size() - 3)).childCount(), 3U);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(rotulo(cor(k)), std::to_string(k + 1));
        EXPECT_EQ(corDe(cor(k)), f.CoresParaEscolher[static_cast<std::size_t>(k)]);
    }

    // The loading panel shows its four frames in turn until the first colour is selected.
    SceneObject& loading = object("CanvasPixel/AreaPintura/Loading");
    const auto& quadros = pixel().ImagensLoad;
    ASSERT_EQ(quadros.size(), 4U);
    // This offset puts the samples at 0.15 s, 0.25 s and so on, halfway between frame changes. The
    // six steps see frames 0, 1, 2, 3, 0, 1, which covers the wrap-around.
    player().advance(0.05);
    for (int passo = 0; passo < 6; ++passo) {
        player().advance(0.1);
        EXPECT_EQ(loading.child(0)->getComponent<Image>()->sprite, quadros[static_cast<std::size_t>(passo % 4)]) << passo;
        EXPECT_TRUE(loading.activeSelf());
        EXPECT_EQ(pixel().CorSelecionada, 0);
    }
    // Now 1.15 s after the tap. CorSelecionada goes from 0, which means no colour yet, to 1, the
    // first palette entry.
    player().advance(0.5);
    EXPECT_FALSE(loading.activeSelf());
    EXPECT_EQ(pixel().CorSelecionada, 1);
    SceneObject& selecao = object("CanvasPixel/AreaPintura/PainelCores/Selecao");
    EXPECT_EQ(corDe(selecao), f.CoresParaEscolher[0]);
    EXPECT_EQ(selecao.position(), cor(0).position());
}

TEST_F(PixelScreen, PaintsOnlyWithTheCellsOwnColourNumber) {
    abreTela(licoesS, "N|N|N", todasN);
    player().tap(figuras + std::string("0"));
    // Before the first colour is selected every press is wrong.
    pixel().PintaPixel(&celula(0, 3));
    // CorSelecionada is still 0, a number no paintable cell carries, so the call above counts as a
    // mistake.
    player().frames(1);
    EXPECT_EQ(pixel().PixelsPintados, 0);
    EXPECT_TRUE(celula(0, 3).child(0)->activeSelf());
    EXPECT_FALSE(entradaLigada()) << "the error sound blocks touches";
    esperaSom(pixel().SomDeErro);
    player().advance(0.6);
    ASSERT_EQ(pixel().CorSelecionada, 1);

    const Figura& f = figura(0);
    // Object Cor1 is colour number 2, hence palette index 1 in the check that follows.
    player().tap(cores + std::string("1"));
    EXPECT_EQ(pixel().CorSelecionada, 2);
    EXPECT_EQ(corDe(object("CanvasPixel/AreaPintura/PainelCores/Selecao")), f.CoresParaEscolher[1]);

    const Color antes = corDe(celula(0, 3));
    player().tap(celulas + std::string("Bt0_3")); // a 1, with colour 2
    EXPECT_EQ(pixel().PixelsPintados, 0);
    EXPECT_EQ(corDe(celula(0, 3)), antes);
    EXPECT_TRUE(celula(0, 3).child(0)->activeSelf());
    EXPECT_FALSE(entradaLigada());
    esperaSom(pixel().SomDeErro);

    player().tap(celulas + std::string("Bt0_4")); // a 2
    EXPECT_EQ(pixel().PixelsPintados, 1);
    EXPECT_EQ(corDe(celula(0, 4)), f.CoresParaEscolher[1]);
    EXPECT_FALSE(celula(0, 4).child(0)->activeSelf()) << "the number goes";
    EXPECT_FALSE(celula(0, 4).getComponent<Button>()->interactable());
    EXPECT_TRUE(entradaLigada()) << "a right cell that does not finish plays nothing";

    // Three presses that must do nothing: the painted cell through its disabled button, the same
    // cell straight through the component, and a blank one. The count stays at 1, and open input
    // shows that no error sound started.
    player().tap(celulas + std::string("Bt0_4"));
    pixel().PintaPixel(&celula(0, 4));
    player().tap(celulas + std::string("Bt0_0")); // blank
    EXPECT_EQ(pixel().PixelsPintados, 1);
    EXPECT_TRUE(entradaLigada());
}

TEST_F(PixelScreen, FinishingAFigureRecordsItAndShowsTheCompletionPanel) {
    struct Case {
        int figura;
        std::optional<std::string> antes;
        std::string depois;
    };
    // The third case starts from a short record: "S|S" is padded with N to thirteen letters while
    // letter 2 becomes S. The last one finishes a figure already recorded, which leaves the string
    // unchanged.
    const Case cases[] = {
        {0, std::nullopt, "S|N|N|N|N|N|N|N|N|N|N|N|N"},
        {4, todasN, "N|N|N|N|S|N|N|N|N|N|N|N|N"},
        {12, "S|N|N|N|N|N|N|N|N|N|N|N|N", "S|N|N|N|N|N|N|N|N|N|N|N|S"},
        {2, "S|S", "S|S|S|N|N|N|N|N|N|N|N|N|N"},
        {9, "S|S|S|S|S|S|S|S|S|S|S|S|S", "S|S|S|S|S|S|S|S|S|S|S|S|S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("figure " + std::to_string(c.figura));
        abreTela(licoesS, "S|S|S", c.antes);
        // Read after the screen has opened, because opening writes the default record when the key
        // was absent.
        const std::string guardado = store().getString(Pixel::chavePixel);
        // Called on the component because figure 12 has its button in the AR panel, which starts
        // closed.
        pixel().EscolheJogo(c.figura);
        player().advance(1.2);
        // With one cell still to paint, neither the panel nor the record may change; the next call
        // paints that cell and completes the figure.
        pintaTudo(1);
        EXPECT_FALSE(object("CanvasPixel/BoxScore").activeSelf());
        EXPECT_EQ(store().getString(Pixel::chavePixel), guardado);
        pintaTudo();
        EXPECT_EQ(pixel().PixelsPintados, pixel().TotalPixelsDesenho);
        EXPECT_TRUE(object("CanvasPixel/BoxScore").activeSelf());
        EXPECT_EQ(store().getString(Pixel::chavePixel), c.depois);
        EXPECT_FALSE(entradaLigada());
        esperaSom(pixel().SomFinal);

        pixel().FinalizaOuVolta();
        player().frames(2);
        // Looked up only now, since the earlier scene objects do not outlive the reload.
        SceneObject& botao = object(c.figura < 10 ? figuras + std::to_string(c.figura)
                                                  : figurasRA + std::to_string(c.figura - 10));
        EXPECT_TRUE(object("CanvasPixel/BoxEscolheJogo").activeSelf());
        EXPECT_TRUE(botao.child(2)->activeSelf()) << "marked finished after the reload";
    }
}

TEST_F(PixelScreen, ZoomStepsByHalvesBetweenOneAndThreeAndScrollsOnlyWhenZoomedIn) {
    abreTela(licoesS, "N|N|N", todasN);
    abreFigura(figuras + std::string("0"));
    SceneObject& content = object(std::string(celulas).substr(0, std::string(celulas).size() - 1));
    auto* scroll = object("CanvasPixel/AreaPintura/ScrollPixel").getComponent<ScrollView>();
    struct Step {
        bool aumenta;
        float escala;
        bool trocaScroll; // the press switches scrolling, blocking touches for 0.4 s
        bool scroll;
    };
    // The scale is held between 1 and 3, so a press at either end changes nothing. Scrolling
    // switches when the scale leaves 1 or returns to it, and the last step shows that it can be
    // switched on again. Multiples of 0.5 are exact in a float, so the scales can be compared with
    // ==.
    const Step steps[] = {
        {false, 1.0F, false, false}, {true, 1.5F, true, true},   {true, 2.0F, false, true},
        {true, 2.5F, false, true},   {true, 3.0F, false, true},  {true, 3.0F, false, true},
        {false, 2.5F, false, true},  {false, 2.0F, false, true}, {false, 1.5F, false, true},
        {false, 1.0F, true, false},  {false, 1.0F, false, false}, {true, 1.5F, true, true},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(n++));
        const bool antes = scroll->horizontal;
        player().tap(std::string("CanvasPixel/AreaPintura/Zoom/") + (s.aumenta ? "BtZoomMais" : "BtZoomMenos"));
        EXPECT_EQ(content.localScale(), (Vec3{s.escala, s.escala, 1}));
        EXPECT_EQ(entradaLigada(), !s.trocaScroll);
        // The new scale applies at once, but the scroll flags keep their old value until the 0.4 s
        // block is over; the 0.45 s wait passes it.
        EXPECT_EQ(scroll->horizontal, antes);
        player().advance(0.45);
        EXPECT_TRUE(entradaLigada());
        EXPECT_EQ(scroll->horizontal, s.scroll);
        EXPECT_EQ(scroll->vertical, s.scroll);
    }
}

TEST_F(PixelScreen, ZoomingOutKeepsEveryCellInReach) {
    abreTela(licoesS, "N|N|N", todasN);
    abreFigura(figuras + std::string("0"));
    SceneObject& content = object(std::string(celulas).substr(0, std::string(celulas).size() - 1));
    auto* scroll = object("CanvasPixel/AreaPintura/ScrollPixel").getComponent<ScrollView>();
    // Taken once, as zooming scales the content and not the viewport.
    const Rect view = worldBounds(scroll->viewportObject());
    // Four steps of 0.5 take the scale from 1 to its maximum of 3.
    for (int i = 0; i < 4; ++i) {
        pixel().GerenciaEscala(true);
        player().advance(0.45);
    }
    scroll->scrollBy({5000, -5000}); // as far as it goes, to one corner
    // True when the content's box reaches every edge of the viewport, with half a unit of
    // tolerance for rounding.
    const auto covers = [&] {
        const Rect box = worldBounds(content);
        return box.x <= view.x + 0.5F && box.y <= view.y + 0.5F && box.x + box.width >= view.x + view.width - 0.5F &&
               box.y + box.height >= view.y + view.height - 0.5F;
    };
    // Visits 2.5, 2 and 1.5. An offset that was fine at a larger scale can be too far at a smaller
    // one: centred content as wide as its view W can shift by W at scale 3 but by W / 4 at 1.5, so
    // the position has to be pulled in on each step.
    for (int i = 0; i < 3; ++i) {
        pixel().GerenciaEscala(false);
        player().advance(0.45);
        EXPECT_TRUE(covers()) << "at scale " << content.localScale().x;
    }
    pixel().GerenciaEscala(false);
    player().advance(0.45);
    EXPECT_EQ(content.localPosition(), (Vec3{0, 0, 0})) << "back in place once scrolling is off";
}

TEST_F(PixelScreen, ArSubPanelTakesNoPressesWhileItMoves) {
    abreTela(licoesS, "S|S|S", todasN);
    SceneObject& box = object("CanvasPixel/BoxEscolheJogo/BoxDesenhosRA");
    SceneObject& escolha = object("CanvasPixel/BoxEscolheJogo");
    EXPECT_EQ(box.localScale(), (Vec3{0, 0, 0}));
    player().tap("CanvasPixel/BoxEscolheJogo/BtRA");
    EXPECT_FALSE(pixel().PodeClicarRA);
    // Had this call been accepted, it would have turned ApareceBoxRA back to true, the value it
    // has once the panel is closed.
    pixel().GerenciaBoxRA();
    EXPECT_FALSE(pixel().ApareceBoxRA) << "a second press while it moves changes nothing";
    // Tries both ways in while the panel moves, the component call and a tap on an ordinary
    // figure; neither may close the choice panel.
    pixel().EscolheJogo(10);
    player().tap(figuras + std::string("3"));
    EXPECT_TRUE(escolha.activeSelf()) << "figure buttons wait for the panel";
    player().advance(0.7);
    EXPECT_EQ(box.localScale(), (Vec3{1, 1, 1}));
    EXPECT_TRUE(pixel().PodeClicarRA);

    player().tap("CanvasPixel/BoxEscolheJogo/BoxDesenhosRA/BtFecharRA");
    player().advance(0.7);
    EXPECT_EQ(box.localScale(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(pixel().ApareceBoxRA);
    player().tap("CanvasPixel/BoxEscolheJogo/BtRA");
    player().advance(0.7);
    player().tap(figurasRA + std::string("1"));
    EXPECT_FALSE(escolha.activeSelf());
    // AR button 1 is figure 10 + 1, and 99 is the number of cells to paint in entry 11 of the
    // table.
    EXPECT_EQ(pixel().NumJogo, 11);
    EXPECT_EQ(pixel().TotalPixelsDesenho, 99);
}

TEST_F(PixelScreen, SoundsFollowTheirOwnSwitchNotTheAppWideOne) {
    // A value of "1" turns sound off, while "2" or no key leaves it on. With a user stored, the
    // user's name is appended to the key, as in the "ana" case; TocarSom has no effect here.
    const struct {
        std::map<std::string, std::string> chaves;
        bool ligado;
    } cases[] = {
        {{}, true},
        {{{"TocarSom", "N"}}, true},
        {{{"usuario", "ana"}, {"ligaDesligaMusicaana", "1"}}, false},
        {{{"ligaDesligaMusica", "1"}}, false},
        {{{"ligaDesligaMusica", "2"}}, true},
    };
    for (const auto& c : cases) {
        abreTela(licoesS, "N|N|N", todasN, c.chaves);
        EXPECT_EQ(object("Controle").getComponent<AudioPlayer>()->enabled(), c.ligado) << c.chaves.size();
    }
}

TEST_F(PixelScreen, UnknownFigureNumbersAreRefused) {
    abreTela(licoesS, "S|S|S", todasN);
    // Raises the echo threshold for the refusals provoked below; TearDown sets it back to Info.
    Log::setEchoLevel(LogLevel::Error);
    // The two numbers just outside the valid range of 0 to 12.
    for (int id : {-1, 13}) {
        pixel().EscolheJogo(id);
        EXPECT_TRUE(object("CanvasPixel/BoxEscolheJogo").activeSelf()) << id;
    }
    EXPECT_TRUE(Log::contains("Pixel.EscolheJogo: no figure 13"));
}

} // namespace
} // namespace lumora::app::testing
