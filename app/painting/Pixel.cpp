/*
 * Runs a paint-by-number screen from figure choice to completion. onStart reads the progress
 * strings and dresses the choice buttons; EscolheJogo stores the chosen index, and CarregaJogo
 * builds cells and palette from the figure table. From there presses drive the game: SelecionaCor
 * sets CorSelecionada, PintaPixel compares it with the cell's label, and TocaSomEChecaFim ends the
 * figure once PixelsPintados reaches TotalPixelsDesenho. The labels hold the numbers being
 * compared, so changing their text changes the game. The counters are not reset in place; going
 * back reloads the scene.
 */
#include "app/painting/Pixel.h"

#include "app/anim/RetornoResposta.h"
#include "app/shell/CompletionString.h"
#include "app/shell/InfosControle.h"
#include "app/shell/TextSplit.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/Ease.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <charconv>

namespace lumora::app {
namespace {

const std::string chaveDidatico = "AtivComp_";
const std::string chaveDidaticoRA = "AtivCompRA_";
constexpr Color corBloqueada{0, 0, 0, 0.9F};
constexpr double tempoTweenRA = 0.6;
constexpr double tempoScroll = 0.4;

Text* rotuloDe(const SceneObject& botao) { return botao.getComponentInChildren<Text>(true); }

// The number a cell or palette button shows; 0 for an empty or unreadable label.
int numeroDe(const SceneObject& botao) {
    const Text* rotulo = rotuloDe(botao);
    if (rotulo == nullptr) {
        return 0;
    }
    int numero = 0;
    const char* first = rotulo->text.data();
    const char* last = first + rotulo->text.size();
    const auto [end, error] = std::from_chars(first, last, numero);
    // The whole label has to be a number: "12" gives 12, but "12a" stops before the end and gives
    // 0. Palette numbers start at 1, so 0 stands for no number.
    return error == std::errc() && end == last ? numero : 0;
}

void pintaImagem(const SceneObject& objeto, Color cor) {
    if (auto* image = objeto.getComponent<Image>()) {
        image->color = cor;
    }
}

} // namespace

void Pixel::onStart() {
    KeyValueStore& store = InfosControle::store();
    if (!store.hasKey(chavePixel)) {
        store.setString(chavePixel, CompletionString::allNotDone(PixelData::NumFiguras));
    }
    // Nothing writes either key, so the value read is 0 and the screen's sounds play.
    const int musica = store.getInt("ligaDesligaMusica" + store.getString("usuario"));
    if (auto* player = getComponent<AudioPlayer>()) {
        player->setEnabled(musica != 1);
    }
    // Unlocked figures are stored per book, so book 3 reads "AtivComp_3" and "AtivCompRA_3", while
    // finished figures share one key across all books.
    const std::string livro = std::to_string(InfosControle::LivroEscolhido);
    RecebePlayerPrefJogosDisponiveis = store.getString(chaveDidatico + livro);
    RecebePlayerPrefJogosDisponiveisRA = store.getString(chaveDidaticoRA + livro);
    RecebePlayerPrefJogosCompletos = store.getString(chavePixel);
    JogosDisponiveis = TextSplit::split(RecebePlayerPrefJogosDisponiveis, '|');
    JogosDisponiveisRA = TextSplit::split(RecebePlayerPrefJogosDisponiveisRA, '|');
    JogosCompletos = TextSplit::split(RecebePlayerPrefJogosCompletos, '|');

    for (std::size_t i = 0; i < BtsEscolhaJogo.size(); ++i) {
        mostraFigura(BtsEscolhaJogo[i].get(), CompletionString::isDone(JogosDisponiveis, i),
                     CompletionString::isDone(JogosCompletos, i));
    }
    for (std::size_t j = 0; j < BtsEscolhaJogoRA.size(); ++j) {
        // Finished marks sit in one list, the AR figures after the lesson ones: with 10 lesson
        // buttons, AR button 2 reads entry 12. The number of lesson buttons therefore has to match
        // the figure order, or marks land on the wrong AR figure.
        mostraFigura(BtsEscolhaJogoRA[j].get(), CompletionString::isDone(JogosDisponiveisRA, j),
                     CompletionString::isDone(JogosCompletos, BtsEscolhaJogo.size() + j));
    }
}

// Changes a button only away from its scene state: the padlock and the mark are switched on here
// but not off, so both must start hidden. Being locked wins over being finished, so a locked
// figure shows no mark.
void Pixel::mostraFigura(SceneObject* botao, bool liberada, bool completa) {
    if (botao == nullptr) {
        Log::error("Pixel: a figure button of " + object().path() + " is missing");
        return;
    }
    if (!liberada) {
        if (auto* button = botao->getComponent<Button>()) {
            button->setInteractable(false);
        }
        if (SceneObject* figura = botao->child(0)) {
            pintaImagem(*figura, corBloqueada);
        }
        if (SceneObject* cadeado = botao->child(1)) {
            cadeado->setActive(true);
        }
    } else if (completa) {
        if (SceneObject* marca = botao->child(2)) {
            marca->setActive(true);
        }
    }
}

void Pixel::EscolheJogo(int Id) {
    if (Id < 0 || Id >= PixelData::NumFiguras) {
        Log::error("Pixel.EscolheJogo: no figure " + std::to_string(Id) + " (0 to " +
                   std::to_string(PixelData::NumFiguras - 1) + ")");
        return;
    }
    if (!PodeClicarRA) {
        return;
    }
    // Set before CarregaJogo, because figuraAberta picks the figure by it and the finished record
    // is later written at the same index.
    NumJogo = Id;
    if (SceneObject* box = BoxEscolheJogo.get()) {
        box->setActive(false);
    }
    if (SceneObject* area = AreaPintura.get()) {
        area->setActive(true);
    }
    CarregaJogo();
}

void Pixel::CarregaJogo() {
    auto* data = getComponent<PixelData>();
    // With the range check in EscolheJogo, this size check is what lets figuraAberta index the
    // table without a check of its own.
    if (data == nullptr || data->Figuras.size() != PixelData::NumFiguras) {
        Log::error("Pixel: " + object().path() + " has no PixelData with the figure table");
        return;
    }
    DataPixel = data->handleAs<PixelData>();
    InstanciaPixels();
    InstanciaCores();
    startRoutine(AnimaLoad());
}

const Figura& Pixel::figuraAberta() const { return DataPixel->Figuras[static_cast<std::size_t>(NumJogo)]; }

// Creates one object per cell, blanks included: the layout fills rows of 11 in child order, so
// leaving a blank out would shift every cell after it.
void Pixel::InstanciaPixels() {
    SceneObject* content = ContentPixel.get();
    if (content == nullptr || !PrefabPixel) {
        Log::error("Pixel: ContentPixel and PrefabPixel are needed to build the cells");
        return;
    }
    content->setLocalPosition({0, 0, 0});
    const Figura& figura = figuraAberta();
    for (std::size_t r = 0; r < figura.Linhas.size(); ++r) {
        const auto& linha = figura.Linhas[r].Pixel;
        for (std::size_t c = 0; c < linha.size(); ++c) {
            SceneObject* instancia = instantiate(*PrefabPixel, content);
            if (instancia == nullptr) {
                return; // logged with the template's problem
            }
            SceneObject& celula = *instancia;
            celula.setName("Bt" + std::to_string(r) + "_" + std::to_string(c));
            Text* rotulo = rotuloDe(celula);
            const std::int32_t valor = linha[c];
            if (valor != 0) {
                // Counts only numbered cells, since blanks can't be painted; the total is what
                // PixelsPintados has to reach.
                ++TotalPixelsDesenho;
                if (rotulo != nullptr) {
                    rotulo->text = std::to_string(valor);
                }
                if (auto* button = celula.getComponent<Button>()) {
                    // The listener keeps handles, not pointers, and tests both on each press, so
                    // it does nothing once the screen or the cell is gone.
                    button->onClick.addListener([self = handleAs<Pixel>(), alvo = celula.handle()] {
                        if (self && alvo) {
                            self->PintaPixel(alvo.get());
                        }
                    });
                }
            } else {
                if (rotulo != nullptr) {
                    rotulo->text.clear();
                }
                // A blank stays in the grid but is fully transparent, and it gets no listener.
                pintaImagem(celula, Color::white().withAlpha(0));
            }
        }
    }
}

void Pixel::InstanciaCores() {
    SceneObject* content = ContentCores.get();
    if (content == nullptr || !PrefabCor) {
        Log::error("Pixel: ContentCores and PrefabCor are needed to build the palette");
        return;
    }
    const auto& cores = figuraAberta().CoresParaEscolher;
    for (std::size_t k = 0; k < cores.size(); ++k) {
        SceneObject* instancia = instantiate(*PrefabCor, content);
        if (instancia == nullptr) {
            return; // logged with the template's problem
        }
        SceneObject& botao = *instancia;
        botao.setName("Cor" + std::to_string(k));
        if (Text* rotulo = rotuloDe(botao)) {
            // Labels count from 1 to match the cell values: the button showing 3 has colour entry
            // 2 and fits the cells labelled 3.
            rotulo->text = std::to_string(k + 1);
        }
        pintaImagem(botao, cores[k]);
        if (auto* button = botao.getComponent<Button>()) {
            button->onClick.addListener([self = handleAs<Pixel>(), alvo = botao.handle()] {
                if (self && alvo) {
                    self->SelecionaCor(alvo.get());
                }
            });
        }
        if (k == 0) {
            PrimeiroBt = botao.handle();
        }
    }
    startRoutine(TempoPrimeiraSelecaoCor());
}

// Selects the first colour one second after the palette is built. Until a colour is selected
// CorSelecionada is 0, which matches no numbered cell.
Routine Pixel::TempoPrimeiraSelecaoCor() {
    co_await wait(1.0);
    if (SceneObject* primeiro = PrimeiroBt.get()) {
        marcaSelecao(*primeiro);
        CorSelecionada = numeroDe(*primeiro);
    }
    // Outside the check above, so the loading panel goes away even when there is no first button
    // to select. AnimaLoad polls this flag.
    TiraLoad = true;
}

// Shows a loading frame every 0.1 s until TiraLoad is raised, then hides the panel. The panel is
// looked up again after each wait because it may have gone meanwhile, which ends the routine.
Routine Pixel::AnimaLoad() {
    while (true) {
        co_await wait(0.1);
        SceneObject* painel = Loading.get();
        if (painel == nullptr) {
            co_return;
        }
        SceneObject* quadro = painel->child(0);
        auto* image = quadro != nullptr ? quadro->getComponent<Image>() : nullptr;
        if (image != nullptr && !ImagensLoad.empty()) {
            // The counter runs 0 to 3 whatever the number of images; the remainder keeps it in
            // range, so with two images step 3 shows image 1.
            image->sprite = ImagensLoad[static_cast<std::size_t>(NumImagemLoad) % ImagensLoad.size()];
        }
        NumImagemLoad = NumImagemLoad >= 3 ? 0 : NumImagemLoad + 1;
        if (TiraLoad) {
            painel->setActive(false);
            co_return;
        }
    }
}

// Moves the marker onto the button and gives it the button's colour. It doesn't make the marker
// visible; SelecionaCor does that itself.
void Pixel::marcaSelecao(SceneObject& botao) {
    SceneObject* marcador = Selecao.get();
    if (marcador == nullptr) {
        return;
    }
    marcador->setPosition(botao.position());
    if (const auto* image = botao.getComponent<Image>()) {
        pintaImagem(*marcador, image->color);
    }
}

void Pixel::SelecionaCor(SceneObject* CorClicada) {
    if (CorClicada == nullptr) {
        Log::error("Pixel.SelecionaCor needs the pressed palette button");
        return;
    }
    CorSelecionada = numeroDe(*CorClicada);
    marcaSelecao(*CorClicada);
    if (SceneObject* marcador = Selecao.get()) {
        marcador->setActive(true);
    }
}

void Pixel::PintaPixel(SceneObject* PixelClicado) {
    if (PixelClicado == nullptr) {
        Log::error("Pixel.PintaPixel needs the pressed cell");
        return;
    }
    auto* button = PixelClicado->getComponent<Button>();
    if (button != nullptr && !button->interactable()) {
        return; // painted already: it never counts twice
    }
    const bool acertou = numeroDe(*PixelClicado) == CorSelecionada;
    if (acertou) {
        // Raised before TocaSomEChecaFim starts, which compares this count with the total;
        // otherwise the last cell would not end the figure.
        ++PixelsPintados;
        if (SceneObject* rotulo = PixelClicado->child(0)) {
            rotulo->setActive(false);
        }
        // Palette numbers start at 1 and the colour list at 0, so number 3 takes entry 2.
        // PixelData limits cell values to the palette size, which keeps a matched number inside
        // the list.
        pintaImagem(*PixelClicado, figuraAberta().CoresParaEscolher[static_cast<std::size_t>(CorSelecionada - 1)]);
        if (button != nullptr) {
            // This is also the record that the cell is painted: the check at the top of the method
            // relies on it.
            button->setInteractable(false);
        }
    }
    RetornoResposta::mostra(*PixelClicado, acertou ? RetornoResposta::Tipo::brilha : RetornoResposta::Tipo::pisca);
    startRoutine(TocaSomEChecaFim(acertou));
}

// A right press that isn't the last ends here without sound or blocking. With 40 numbered cells,
// the 39th returns at once and the 40th records the figure and opens the score box; a wrong press
// plays the error sound at any point.
Routine Pixel::TocaSomEChecaFim(bool acertou) {
    if (acertou && PixelsPintados != TotalPixelsDesenho) {
        co_return;
    }
    bloqueiaToques(true);
    double duracao = 0;
    if (acertou) {
        // Saved before the wait, so the record doesn't depend on this routine outliving the final
        // sound. The split list is rebuilt with the string to keep the two in step.
        RecebePlayerPrefJogosCompletos =
            CompletionString::markDone(RecebePlayerPrefJogosCompletos, PixelData::NumFiguras, NumJogo);
        JogosCompletos = TextSplit::split(RecebePlayerPrefJogosCompletos, '|');
        InfosControle::store().setString(chavePixel, RecebePlayerPrefJogosCompletos);
        duracao = tocaSom(SomFinal);
        if (SceneObject* box = BoxScore.get()) {
            box->setActive(true);
        }
    } else {
        duracao = tocaSom(SomDeErro);
    }
    co_await wait(duracao);
    bloqueiaToques(false);
}

// A missing clip gives 0, so touches are freed without a sound's delay. A missing player still
// gives the clip's length, and the block lasts just as long.
double Pixel::tocaSom(const std::shared_ptr<AudioClip>& som) {
    if (!som) {
        return 0;
    }
    if (auto* player = getComponent<AudioPlayer>()) {
        player->playOneShot(som);
    }
    return som->lengthSeconds();
}

// A plain switch, not a count of blocks: the latest call decides whether the event system object
// is active.
void Pixel::bloqueiaToques(bool bloqueia) {
    if (SceneObject* sistema = EvntSystem.get()) {
        sistema->setActive(!bloqueia);
    }
}

void Pixel::GerenciaBoxRA() {
    if (!PodeClicarRA) {
        return;
    }
    SceneObject* box = BoxDesenhosRA.get();
    if (box == nullptr) {
        Log::error("Pixel.GerenciaBoxRA: BoxDesenhosRA is not set");
        return;
    }
    // Lowered only after the panel is known to exist, since the tween's end is what raises it
    // again. While it is down, EscolheJogo ignores presses too.
    PodeClicarRA = false;
    // ApareceBoxRA holds what the next press will do. It starts true, so the first press scales
    // the panel to 1 and the second back to 0.
    const bool mostra = ApareceBoxRA;
    ApareceBoxRA = !ApareceBoxRA;
    const float alvo = mostra ? 1.0F : 0.0F;
    tweenProperty(*box, "localScale", {alvo, alvo, alvo}, tempoTweenRA, static_cast<int>(EaseKind::backInOut),
                  [self = handleAs<Pixel>()] {
                      if (self) {
                          self->PodeClicarRA = true;
                      }
                  });
}

// Scale moves through 1, 1.5, 2, 2.5 and 3. Scrolling is switched only on the steps between 1 and
// 1.5, so going from 2 to 1.5 leaves it on. The scale is compared within a margin of 0.1 rather
// than for equality.
void Pixel::GerenciaEscala(bool Aumenta) {
    SceneObject* content = ContentPixel.get();
    if (content == nullptr) {
        Log::error("Pixel.GerenciaEscala: ContentPixel is not set");
        return;
    }
    const Vec3 escala = content->localScale();
    const float passo = Aumenta ? passoEscala : -passoEscala;
    if (Aumenta) {
        if (escala.x >= escalaMaxima) {
            return;
        }
        if (escala.x > 0.9F && escala.x < 1.1F) {
            startRoutine(TempoDesligaSCroll(true));
        }
    } else {
        if (escala.x <= escalaMinima) {
            return;
        }
        if (escala.x > 1.4F && escala.x < 1.6F) {
            startRoutine(TempoDesligaSCroll(false));
        }
    }
    content->setLocalScale({escala.x + passo, escala.y + passo, escala.z});
    // A grid left scrolled aside after zooming out would hide cells that can no longer be reached.
    if (content->localScale().x <= escalaMinima) {
        content->setLocalPosition({0, 0, 0});
    } else if (auto* scroll = scrollView()) {
        scroll->clampContent();
    }
}

// Any missing link in the parent chain gives null, which GerenciaEscala passes over and
// TempoDesligaSCroll logs.
ScrollView* Pixel::scrollView() const {
    SceneObject* content = ContentPixel.get();
    SceneObject* viewport = content != nullptr ? content->parent() : nullptr;
    SceneObject* scroll = viewport != nullptr ? viewport->parent() : nullptr;
    return scroll != nullptr ? scroll->getComponent<ScrollView>() : nullptr;
}

// Touches stay blocked until the scroll axes have changed, so a second zoom press can't come in
// between. The view is looked up after the wait rather than held across it.
Routine Pixel::TempoDesligaSCroll(bool Liga) {
    bloqueiaToques(true);
    co_await wait(tempoScroll);
    if (ScrollView* scroll = scrollView()) {
        scroll->horizontal = Liga;
        scroll->vertical = Liga;
    } else {
        Log::error("Pixel: the grandparent of ContentPixel has no ScrollView");
    }
    bloqueiaToques(false);
}

// Reloading starts the cells, counters and TiraLoad afresh, and onStart then reads the record
// saved when the figure was finished.
void Pixel::FinalizaOuVolta() { engine().scenes().reloadActive(); }

void Pixel::SairJogoPixel() {
    if (SceneObject* load = Load.get()) {
        load->setActive(true);
    } else {
        Log::error("Pixel.SairJogoPixel: Load is not set");
    }
}

} // namespace lumora::app
