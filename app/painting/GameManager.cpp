/*
 * Turns button clicks and pointer samples into strokes and stamps. onStart gathers the tools,
 * replaces their palette entries with clones and shows those of the current tool; later clicks on
 * tools, entries and widths leave their choice in currentTool, currentToolContent and
 * currentThickness. While interactable is set, onFrame sends presses and releases to LineFeature
 * or StampFeature according to the tool object's name. Each mark takes the next
 * currentSortingOrder and goes into historico_, and undo or redo hands that counter back.
 */
#include "app/painting/GameManager.h"

#include "app/painting/Line.h"
#include "app/painting/ThicknessSize.h"
#include "app/painting/ToolContent.h"
#include "app/painting/ToolPaint.h"
#include "engine/animation/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/data/Instantiate.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UiInput.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace lumora::app {
namespace {

// Matched against the name of the tool's object, so renaming one of these objects stops it from
// drawing strokes and from accepting a width.
constexpr std::array<std::string_view, 4> ferramentasDeLinha{"PencilTool", "EraserTool", "WaterColorTool",
                                                               "PaintTool"};
// Divides the cursor's scale for the time of a press: a default of 1.2 shrinks to 1.0.
constexpr float reducaoClique = 1.2F;
constexpr float inclinacaoCarimbo = 15;
constexpr float rotacaoSeta = -50;

bool desenhaLinhas(const ToolPaint& tool) {
    return std::find(ferramentasDeLinha.begin(), ferramentasDeLinha.end(), tool.object().name()) !=
           ferramentasDeLinha.end();
}

// Tool buttons and palette entries show their selection through the animator flag "RunScale".
void mostraSelecao(const SceneObject* objeto, bool selecionado) {
    if (objeto == nullptr) {
        return;
    }
    if (auto* animator = objeto->getComponent<Animator>()) {
        animator->setBool("RunScale", selecionado);
    }
}

std::shared_ptr<Texture> spriteDe(const SceneObject* objeto) {
    // A missing object and one without an Image both give null, so a caller that assigns the
    // result clears the sprite it had.
    const auto* image = objeto != nullptr ? objeto->getComponent<Image>() : nullptr;
    return image != nullptr ? image->sprite : nullptr;
}

void poeSprite(const SceneObject* objeto, const std::shared_ptr<Texture>& sprite) {
    if (auto* image = objeto != nullptr ? objeto->getComponent<Image>() : nullptr) {
        image->sprite = sprite;
    }
}

void ligaSombra(const SceneObject& objeto, bool liga) {
    if (auto* sombra = objeto.getComponent<Shadow>()) {
        sombra->setEnabled(liga);
    }
}

// The palette entries a tool really has: present, with a ToolContent.
bool entradaValida(const Handle<SceneObject>& entrada) {
    // The handle is tested first because the component lookup goes through it.
    return entrada && entrada->getComponent<ToolContent>() != nullptr;
}

} // namespace

void GameManager::onStart() {
    // Emptied first so that starting again does not list a tool twice.
    tools.clear();
    for (ToolPaint* tool : scene()->findComponents<ToolPaint>(true)) {
        tools.push_back(tool->handleAs<ToolPaint>());
    }
    if (SceneObject* c = cursor.get()) {
        // Read before any press rescales the cursor, since every release puts this size back.
        cursorDefaultSize = c->localScale();
        cursorClickSize = cursorDefaultSize / reducaoClique;
    }
    // This flag and the next are static and outlive a manager, so a new one must clear what the
    // last one left.
    interactable = false;
    clickDownOnDrawArea = false;
    currentSortingOrder = 0;
    ChangeCursorToArrow();
    if (ToolPaint* tool = currentTool.get()) {
        mostraSelecao(&tool->object(), true);
        // A negative index becomes 0 before the conversion to an unsigned type, where -1 would
        // turn into a huge number and every tool would be passed over.
        mostraIcones(static_cast<std::size_t>(std::max(ToolPaint::selectedContentIndex, 0)));
    }
    // The clones must exist before the next call, which stores a handle to the selected entry and
    // activates the entries found in contents.
    InstantiateToolsContents();
    ShowCurrentToolContents();
}

// Tool icons show the entry at `indice` of their own palette (a pencil in the chosen colour).
void GameManager::mostraIcones(std::size_t indice) {
    for (const auto& handle : tools) {
        const ToolPaint* tool = handle.get();
        // A palette too short for the index leaves its tool's icon as it was: with indice 5, a
        // tool with four entries is passed over. Tools used as a cursor keep their own picture.
        if (tool == nullptr || tool->useAsCursor || indice >= tool->contents.size()) {
            continue;
        }
        if (const SceneObject* entrada = tool->contents[indice].get()) {
            poeSprite(&tool->object(), spriteDe(entrada));
        }
    }
}

void GameManager::InstantiateToolsContents() {
    SceneObject* paleta = toolContentsParent.get();
    if (paleta == nullptr) {
        Log::warning("toolContentsParent is undefined");
        return;
    }
    for (SceneObject* filho : paleta->children()) {
        // Destruction can be queued rather than immediate, so the old entries are hidden at once
        // to keep them from showing beside the clones.
        filho->setActive(false);
        filho->destroy();
    }
    const ToolPaint* atual = currentTool.get();
    for (const auto& handle : tools) {
        ToolPaint* tool = handle.get();
        if (tool == nullptr) {
            continue;
        }
        // Taken by reference because the last statement of the loop overwrites the handle: from
        // then on contents points at the clones in the palette, not at the source entries.
        for (auto& entrada : tool->contents) {
            if (!entradaValida(entrada)) {
                continue;
            }
            SceneObject& copia = cloneObject(*entrada, paleta);
            // ToolContentClickEvent finds the index of a clicked entry by name, so the clone must
            // keep the source's name, and names have to be unique within one tool.
            copia.setName(entrada->name());
            copia.setLocalPosition({0, 0, 0});
            copia.setLocalScale({1, 1, 1});
            copia.setEulerAngles({0, 0, tool->contentRotation});
            if (auto* button = copia.getComponent<Button>()) {
                // Captures handles and tests both on the click, so a click that arrives after the
                // manager or the entry is gone does nothing.
                button->onClick.addListener([self = handleAs<GameManager>(), alvo = copia.handle()] {
                    if (self && alvo) {
                        self->ToolContentClickEvent(alvo.get());
                    }
                });
            }
            // Hidden by default; only the current tool's clones are switched on below, and with no
            // current tool the whole palette stays hidden.
            copia.setActive(false);
            if (atual != nullptr) {
                ligaSombra(copia, atual->enableContentsShadow);
                copia.setActive(tool == atual);
            }
            entrada = copia.handle();
        }
    }
}

void GameManager::ShowCurrentToolContents() {
    ToolPaint* tool = currentTool.get();
    if (tool == nullptr) {
        Log::warning("Current tool is undefined");
        return;
    }
    SceneObject* paleta = toolContentsParent.get();
    if (paleta == nullptr) {
        return;
    }
    if (auto* grade = paleta->getComponent<GridLayoutGroup>()) {
        grade->cellSize = tool->sliderContentsCellSize;
        grade->spacing = tool->sliderContentsSpacing;
    }
    // The shared index may come from a tool with a longer palette: this tool takes its last entry.
    const auto validas = static_cast<std::int32_t>(
        std::count_if(tool->contents.begin(), tool->contents.end(), entradaValida));
    // With a shared index of 7 and four valid entries, clamp(7, 0, 3) selects 3. With no valid
    // entry the upper bound is raised from -1 to 0, because std::clamp requires a range that is
    // not reversed.
    const std::int32_t escolhida = std::clamp(ToolPaint::selectedContentIndex, 0, std::max(validas - 1, 0));
    std::int32_t indice = 0;
    for (const auto& entrada : tool->contents) {
        if (!entradaValida(entrada)) {
            continue;
        }
        SceneObject& objeto = *entrada.get();
        objeto.setActive(true);
        ligaSombra(objeto, tool->enableContentsShadow);
        // Counts valid entries only, as validas does, so a skipped entry does not shift the
        // selection.
        const bool selecionada = indice++ == escolhida;
        mostraSelecao(&objeto, selecionada);
        if (selecionada) {
            currentToolContent = objeto.getComponent<ToolContent>()->handleAs<ToolContent>();
            // A tool that is its own cursor keeps the sprite that ToolClickEvent stored.
            if (!tool->useAsCursor) {
                currentCursorSprite = spriteDe(&objeto);
            }
        }
    }
    // Comes after the loop because the colour is taken from the currentToolContent chosen there. A
    // palette with no valid entry leaves the earlier content in force.
    ChangeThicknessSizeColor();
}

void GameManager::ShowToolContents(ToolPaint* tool) {
    if (tool == nullptr) {
        return;
    }
    // Unlike ShowCurrentToolContents, this touches neither the selection nor the grid layout.
    for (const auto& entrada : tool->contents) {
        setActive(entrada, true);
    }
}

void GameManager::HideToolContents(ToolPaint* tool) {
    // Null is accepted because ToolClickEvent passes the previous tool, which may not exist.
    if (tool == nullptr) {
        return;
    }
    for (const auto& entrada : tool->contents) {
        setActive(entrada, false);
    }
}

void GameManager::ChangeThicknessSizeColor() {
    const ToolContent* conteudo = currentToolContent.get();
    if (conteudo == nullptr) {
        Log::warning("currentToolContent is undefined");
        return;
    }
    for (const auto& handle : thicknessSizeImages) {
        if (Image* image = handle.get()) {
            image->color = conteudo->value;
        }
    }
    // Has to follow the loop, which gives every listed image the plain entry colour again. That
    // removes the fade from the width chosen before, and then the current one alone is set to
    // alpha 0.5.
    if (const ThicknessSize* largura = currentThickness.get()) {
        if (auto* image = largura->getComponent<Image>()) {
            image->color = image->color.withAlpha(0.5F);
        }
    }
}

void GameManager::ToolClickEvent(ToolPaint* tool) {
    if (tool == nullptr) {
        return;
    }
    // Done before ShowCurrentToolContents, which replaces this content if the tool has a valid
    // palette entry; a tool without a palette therefore works with its own value.
    if (tool->useAsToolContent) {
        if (auto* proprio = tool->getComponent<ToolContent>()) {
            currentToolContent = proprio->handleAs<ToolContent>();
        }
    }
    if (tool->useAsCursor) {
        currentCursorSprite = spriteDe(&tool->object());
    }
    ToolPaint* antiga = currentTool.get();
    if (antiga != nullptr) {
        // The old tool is deselected before the new one is selected, so clicking the tool already
        // in use leaves it selected. Its entries are likewise hidden first and shown again below.
        mostraSelecao(&antiga->object(), false);
    }
    mostraSelecao(&tool->object(), true);
    HideToolContents(antiga);
    // Must be set before the next call, which reads currentTool to know which palette to show.
    currentTool = tool->handleAs<ToolPaint>();
    ShowCurrentToolContents();
}

void GameManager::ToolContentClickEvent(SceneObject* entry) {
    auto* conteudo = entry != nullptr ? entry->getComponent<ToolContent>() : nullptr;
    if (conteudo == nullptr) {
        return;
    }
    // Deselects first and selects at the very end, so clicking the entry already in use keeps it
    // highlighted.
    if (const ToolContent* antigo = currentToolContent.get()) {
        mostraSelecao(&antigo->object(), false);
    }
    currentToolContent = conteudo->handleAs<ToolContent>();
    const ToolPaint* tool = currentTool.get();
    if (tool != nullptr && !tool->useAsCursor) {
        currentCursorSprite = spriteDe(entry);
    }
    if (tool != nullptr) {
        const auto& lista = tool->contents;
        const auto achada = std::find_if(lista.begin(), lista.end(), [entry](const Handle<SceneObject>& e) {
            return e && e->name() == entry->name();
        });
        if (achada != lista.end()) {
            const auto indice = static_cast<std::size_t>(achada - lista.begin());
            // The index is static and shared by the tools, so the next tool opens at the same
            // position: after index 2, it selects its third valid entry, or its last one if it has
            // fewer.
            ToolPaint::selectedContentIndex = static_cast<std::int32_t>(indice);
            mostraIcones(indice);
        }
    }
    ChangeThicknessSizeColor();
    mostraSelecao(entry, true);
}

void GameManager::ThicknessSizeEvent(ThicknessSize* width) {
    const ToolPaint* tool = currentTool.get();
    // Widths apply to strokes only, so the click is ignored while the stamp or another tool is
    // selected.
    if (width == nullptr || tool == nullptr || !desenhaLinhas(*tool)) {
        return;
    }
    currentThickness = width->handleAs<ThicknessSize>();
    ChangeThicknessSizeColor();
}

Vec3 GameManager::pontoDoPonteiro() const {
    const Vec2 tela = engine().service<UiInput>().pointerPosition();
    const Camera* camera = Camera::main(*scene());
    Vec3 ponto = camera != nullptr ? camera->screenToWorld({tela.x, tela.y, 0}) : Vec3{};
    // Flattens whatever depth the camera returned, which puts the cursor and new stamps on the
    // plane z = 0. Strokes get their own z in Line::AddPoint.
    ponto.z = 0;
    return ponto;
}

void GameManager::onFrame() {
    const Vec3 ponto = pontoDoPonteiro();
    if (SceneObject* c = cursor.get()) {
        c->setPosition(ponto);
    }
    const ToolPaint* tool = currentTool.get();
    // The cursor has already been moved at this point, so it follows the pointer even where
    // drawing is not allowed.
    if (!interactable || tool == nullptr) {
        return;
    }
    // One frame can carry several samples, so a quick tap may set both flags. Samples from
    // pointers other than 0 are ignored, which keeps a second finger from starting a stroke.
    bool pressed = false;
    bool released = false;
    for (const PointerSample& amostra : engine().service<UiInput>().frameSamples()) {
        if (amostra.pointerId == 0) {
            pressed = pressed || amostra.phase == PointerSample::Phase::Down;
            released = released || amostra.phase == PointerSample::Phase::Up;
        }
    }
    if (desenhaLinhas(*tool)) {
        LineFeature(pressed, released, ponto);
    } else if (tool->object().name() == "StampTool") {
        StampFeature(pressed, released, ponto);
    }
}

void GameManager::setCursorScale(Vec3 scale) {
    if (SceneObject* c = cursor.get()) {
        c->setLocalScale(scale);
    }
}

void GameManager::LineFeature(bool pressed, bool released, Vec3 point) {
    SceneObject* desenho = drawContents.get();
    if (pressed && linePrefab && desenho != nullptr) {
        setCursorScale(cursorClickSize);
        SceneObject* traco = instantiate(*linePrefab, desenho);
        if (traco == nullptr) {
            return;
        }
        traco->setName("Line");
        if (auto* line = traco->getComponent<Line>()) {
            currentLine = line->handleAs<Line>();
            // Raised before use, so the first stroke after a reset takes 1. HistoricoDesenho
            // relies on this step of exactly one when it works out the order before a stroke.
            line->SetSortingOrder(++currentSortingOrder);
            // Dereferenced without a test because onFrame has already checked currentTool; any
            // other caller must do the same.
            const ToolPaint& tool = *currentTool;
            line->SetMaterial(tool.drawMaterial);
            line->createPaintLines = tool.createPaintLines;
            if (const ToolContent* conteudo = currentToolContent.get()) {
                // Colour and width are set once at the press, so later palette or width clicks
                // affect the next stroke and not this one.
                line->SetColor(conteudo->value);
            }
            if (const ThicknessSize* largura = currentThickness.get()) {
                line->SetWidth(largura->value, largura->value);
            }
        } else {
            Log::error("GameManager: linePrefab has no Line");
            // currentSortingOrder has not been raised on this path, so the discarded object leaves
            // no gap in the order.
            traco->destroy();
        }
    }
    // Handled before the point is added, so the position of the release is not part of the stroke.
    // A press and release in the same frame therefore ends with no points, and terminaTraco
    // destroys the line.
    if (released) {
        setCursorScale(cursorDefaultSize);
        terminaTraco();
    }
    // Runs on every frame while a stroke is open, even when the pointer rests; Line::AddPoint
    // discards points that lie too close together.
    if (Line* line = currentLine.get()) {
        line->AddPoint(point);
    }
}

// A finished stroke becomes a step that can be undone; a press that drew nothing leaves nothing.
void GameManager::terminaTraco() {
    Line* line = currentLine.get();
    // Cleared ahead of every exit, so a second call finds no stroke and does nothing. Undo, redo
    // and the trash depend on that, since they call this whether or not a stroke is open.
    currentLine = {};
    if (line == nullptr) {
        return;
    }
    if (line->points.empty()) {
        line->object().destroy();
        return;
    }
    historico_.registraTraco(line->object(), line->sortingOrder);
}

void GameManager::StampFeature(bool pressed, bool released, Vec3 point) {
    SceneObject* desenho = drawContents.get();
    if (pressed && stampPrefab && desenho != nullptr) {
        setCursorScale(cursorClickSize);
        SceneObject* novo = instantiate(*stampPrefab, desenho);
        if (novo == nullptr) {
            return;
        }
        SceneObject& carimbo = *novo;
        carimbo.setName("Stamp");
        carimbo.setPosition(point);
        // Integer bounds, so the tilt is a whole number from -15 to at most 15.
        const int inclinacao = Random::range(-static_cast<int>(inclinacaoCarimbo), static_cast<int>(inclinacaoCarimbo));
        carimbo.setEulerAngles({0, 0, static_cast<float>(inclinacao)});
        // Raised even when the stamp has no SpriteRenderer, because the history step below records
        // this order.
        ++currentSortingOrder;
        if (auto* sprite = carimbo.getComponent<SpriteRenderer>()) {
            sprite->sortingOrder = currentSortingOrder;
            if (const ToolContent* conteudo = currentToolContent.get()) {
                sprite->sprite = spriteDe(&conteudo->object());
            }
        }
        // Recorded at the press, since a stamp is complete at once, while a stroke waits for its
        // release.
        historico_.registraTraco(carimbo, currentSortingOrder);
    }
    if (released) {
        setCursorScale(cursorDefaultSize);
    }
}

void GameManager::SetCursorSprite(const std::shared_ptr<Texture>& sprite) {
    SceneObject* c = cursor.get();
    if (c == nullptr) {
        return;
    }
    if (auto* renderer = c->getComponent<SpriteRenderer>()) {
        renderer->sprite = sprite;
    }
}

void GameManager::ChangeCursorToArrow() {
    SceneObject* c = cursor.get();
    if (c == nullptr) {
        return;
    }
    SetCursorSprite(arrowSprite);
    // The shadow draws with its own renderer and needs the same sprite, or its outline would
    // differ from the cursor's.
    if (SceneObject* sombra = c->findChild("Shadow")) {
        if (auto* renderer = sombra->getComponent<SpriteRenderer>()) {
            renderer->sprite = arrowSprite;
        }
    }
    const Vec3 angulos = c->localEulerAngles();
    // Only z is replaced here, whereas ChangeCursorToCurrentSprite sets x and y to 0 as well.
    c->setLocalEulerAngles({angulos.x, angulos.y, rotacaoSeta});
}

void GameManager::ChangeCursorToCurrentSprite() {
    SceneObject* c = cursor.get();
    const ToolPaint* tool = currentTool.get();
    if (c == nullptr || tool == nullptr) {
        return;
    }
    // Tool and palette clicks only store this sprite; the cursor takes it on when this method is
    // called.
    SetCursorSprite(currentCursorSprite);
    if (SceneObject* sombra = c->findChild("Shadow")) {
        if (auto* renderer = sombra->getComponent<SpriteRenderer>()) {
            renderer->sprite = currentCursorSprite;
        }
    }
    c->setLocalEulerAngles({0, 0, tool->cursorRotation});
}

void GameManager::CleanScreen() {
    SceneObject* desenho = drawContents.get();
    if (desenho == nullptr) {
        return;
    }
    // An open stroke is dropped without being recorded, as its object is among the children
    // destroyed next.
    currentLine = {};
    for (SceneObject* filho : desenho->children()) {
        filho->setActive(false);
        filho->destroy();
    }
    // The recorded steps refer to objects that were just destroyed, so none of them could be
    // undone or redone.
    historico_.esquece();
    currentSortingOrder = 0;
    if (RawImage* pai = Pai.get()) {
        pai->texture = Transparente;
    }
}

void GameManager::ApagaDesenho() {
    SceneObject* desenho = drawContents.get();
    if (desenho == nullptr) {
        return;
    }
    // An open stroke becomes a step of its own before the clear. The first undo then brings the
    // drawing back and the second removes that stroke.
    terminaTraco();
    // Passes the order before it is reset below: clearing at order 12 records 12, and undoing the
    // clear continues from there.
    historico_.limpa(*desenho, currentSortingOrder, Pai, Transparente);
    currentSortingOrder = 0;
}

void GameManager::Desfazer() {
    terminaTraco();
    // An empty result means there was no step to take, and the counter stays as it is.
    if (const auto ordem = historico_.desfaz()) {
        // Undoing the stroke with order 7 returns 6, so the next stroke takes 7 again.
        currentSortingOrder = *ordem;
    }
}

void GameManager::Refazer() {
    terminaTraco();
    if (const auto ordem = historico_.refaz()) {
        // Redoing that stroke returns 7, and redoing a clear returns 0.
        currentSortingOrder = *ordem;
    }
}

} // namespace lumora::app
