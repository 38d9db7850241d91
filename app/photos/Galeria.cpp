/*
 * Lists the storage folder's PNG files at start and turns them into thumbnail buttons through a
 * routine that spans many frames. A file's name ties everything together: it is the entry in
 * listaImagens, the name of the thumbnail object and, after a click, the nomeImagem that deleting
 * and sharing work on. Both of those first ask fotoEscolhida, so a name no longer in the list is
 * refused. Storage, rendering and sharing are services that may be absent, and each use checks for
 * that.
 */
#include "app/photos/Galeria.h"

#include "app/shell/InfosControle.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/device/FileSharing.h"
#include "engine/device/StorageFolder.h"
#include "engine/render/ImagePixels.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace lumora::app {
namespace {

constexpr const char* tipoPng = "image/png";

// The listed picture decoded no larger than `lado`; null (logged) when it cannot be read.
std::shared_ptr<Texture> decodifica(Engine& engine, const std::string& nome, int lado) {
    auto* pasta = engine.findService<StorageFolder>();
    auto* renderer = engine.findService<Renderer>();
    const auto bytes = pasta != nullptr ? pasta->read(nome) : std::nullopt;
    if (!bytes || renderer == nullptr) {
        Log::error("Galeria: " + nome + " cannot be read");
        return nullptr;
    }
    const ImagePixels imagem = ImagePixels::decode(*bytes, nome).shrunkToFit(lado);
    // The null result means different things to the callers: criaMiniatura drops the name from the
    // list, while cliqueFoto falls back to the thumbnail.
    if (imagem.empty()) {
        return nullptr;
    }
    return renderer->createTexture(imagem.width, imagem.height, imagem.rgba, nome);
}

} // namespace

void Galeria::onStart() {
    setActive(BtnCompartilhar, true);
    auto* pasta = engine().findService<StorageFolder>();
    std::error_code erro;
    // The overload with an error code reports failure without throwing, and the path is then
    // empty.
    caminhoGaleria = pasta != nullptr ? std::filesystem::absolute(pasta->root(), erro).string() : std::string();
    InfosControle::VerificaSom(object());
    listaImagens = pasta != nullptr ? pasta->list("*.png", StorageFolder::Order::NewestFirst)
                                    : std::vector<std::string>{};
    // Started last, because the routine takes its names from listaImagens, which must be filled by
    // then.
    startRoutine(montaMiniaturas());
}

// Absolute, so the program that receives it can open it wherever it runs from.
std::string Galeria::caminhoDe(const std::string& nome) const {
    const auto* pasta = engine().findService<StorageFolder>();
    // An unknown name or an absent service ends as an empty string, which both sharing methods
    // treat as nothing to share.
    const auto caminho = pasta != nullptr ? pasta->pathOf(nome) : std::nullopt;
    std::error_code erro;
    const auto absoluto = caminho ? std::filesystem::absolute(*caminho, erro) : std::filesystem::path();
    return erro ? std::string() : absoluto.string();
}

// One picture decoded per frame, so a full folder never stalls the screen.
Routine Galeria::montaMiniaturas() {
    // A copy, because listaImagens can shrink while the loop is under way: criaMiniatura erases
    // unreadable names, and Pergunta erases a deleted one between two frames. Looping over the
    // member itself would leave the iterators invalid.
    const std::vector<std::string> nomes = listaImagens;
    for (const std::string& nome : nomes) {
        co_await nextFrame();
        criaMiniatura(nome);
    }
    // Set even when some files were left out, so it says that the pass is over, not that each file
    // has a button: five names with one undecodable end with prontas_ at 4.
    listaPronta_ = true;
}

void Galeria::criaMiniatura(const std::string& nome) {
    SceneObject* content = ContentFoto.get();
    if (content == nullptr) {
        Log::error("Galeria: ContentFoto is not set on " + object().path());
        return;
    }
    std::shared_ptr<Texture> miniatura = decodifica(engine(), nome, ladoMiniatura);
    if (!miniatura) {
        Log::warning("Galeria: " + nome + " is not a picture; left out");
        // Here nome refers to the routine's own copy of the list. A reference to an element of
        // listaImagens could change its value while the erase moves the strings.
        std::erase(listaImagens, nome);
        return;
    }
    SceneObject* foto = instantiate("Prefabs/BtnFoto", content);
    if (foto == nullptr) {
        return;
    }
    foto->setLocalScale({1, 1, 1});
    foto->setName(nome);
    if (auto* imagem = foto->getComponentInChildren<RawImage>(true)) {
        imagem->texture = std::move(miniatura);
    }
    if (auto* botao = foto->getComponent<Button>()) {
        // The listener holds handles, not pointers, so a click that comes after the gallery or the
        // thumbnail is gone does nothing.
        botao->onClick.addListener([self = handleAs<Galeria>(), alvo = foto->handle()] {
            if (self && alvo) {
                self->cliqueFoto(alvo.get());
            }
        });
    }
    ++prontas_;
}

void Galeria::cliqueFoto(SceneObject* foto) {
    if (foto == nullptr) {
        return;
    }
    // The object's name is the file name given in criaMiniatura; renaming thumbnails would break
    // opening, deleting and sharing.
    nomeImagem = foto->name();
    guardaFoto = foto->handle();
    SceneObject* ampliada = ImgFoto.get();
    auto* imagem = ampliada != nullptr ? ampliada->getComponent<RawImage>() : nullptr;
    if (imagem != nullptr) {
        // The full picture only while it is enlarged; the thumbnail when the file has gone meanwhile.
        imagem->texture = decodifica(engine(), nomeImagem, ladoAmpliada);
        if (!imagem->texture) {
            const auto* miniatura = foto->getComponentInChildren<RawImage>(true);
            imagem->texture = miniatura != nullptr ? miniatura->texture : nullptr;
        }
        imagem->setNativeSize();
        // The rectangle is written after setNativeSize, so these values are the ones that stand,
        // whatever the picture's size.
        UiRect& rect = ampliada->ensureUiRect();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.anchoredPosition = {0, 0};
        rect.sizeDelta = {4, 4};
    }
    setActive(CanvasFotoAmpliada, true);
}

void Galeria::FecharFoto() {
    setActive(CanvasFotoAmpliada, false);
    if (SceneObject* ampliada = ImgFoto.get()) {
        if (auto* imagem = ampliada->getComponent<RawImage>()) {
            // Lets go of the large decoding; the thumbnail holds its own reference to its smaller
            // texture.
            imagem->texture = nullptr;
        }
    }
}

void Galeria::FecharGaleria() {
    setActive(CanvasLoad, true);
}

// Only asks. The file is touched in Pergunta, which receives the answer.
void Galeria::DeletarFoto() {
    if (Text* campo = CampoMensagem.get()) {
        campo->text = InfosControle::MsgDeletarFoto;
    }
    setActive(CanvasPergunta, true);
}

bool Galeria::fotoEscolhida() const {
    return !nomeImagem.empty() && std::find(listaImagens.begin(), listaImagens.end(), nomeImagem) != listaImagens.end();
}

void Galeria::Pergunta(bool deletar) {
    setActive(CanvasPergunta, false);
    if (!deletar) {
        return;
    }
    auto* pasta = engine().findService<StorageFolder>();
    if (!fotoEscolhida() || pasta == nullptr) {
        Log::error("Galeria: no listed picture to delete");
        return;
    }
    // Only a listed regular file, by its own name; on a failure the picture stays listed.
    if (!pasta->remove(nomeImagem)) {
        Log::error("Galeria: " + nomeImagem + " could not be deleted");
        return;
    }
    Log::info("Galeria: deleted " + nomeImagem);
    std::erase(listaImagens, nomeImagem);
    if (SceneObject* foto = guardaFoto.get()) {
        foto->setActive(false);
        foto->destroy();
    }
    guardaFoto = {};
    // With the name empty, a second Pergunta(true) stops at fotoEscolhida instead of trying to
    // remove the file again.
    nomeImagem.clear();
    FecharFoto();
}

void Galeria::novoCompartilhar() {
    const std::string destino = fotoEscolhida() ? caminhoDe(nomeImagem) : std::string();
    Log::info("caminho " + destino);
    if (destino.empty()) {
        Log::error("Galeria: no listed picture to share");
        return;
    }
    startRoutine(compartilha(destino));
}

// The path is taken by value so that the coroutine keeps it in its own frame across the waits; the
// caller's local string is gone before the share happens.
Routine Galeria::compartilha(std::string destino) {
    co_await endOfFrame();
    co_await waitRealtime(0.3);
    if (auto* partilha = engine().findService<FileSharing>()) {
        partilha->share(destino, tipoPng);
    } else {
        Log::error("Galeria: this device cannot share");
    }
    co_await waitRealtime(1.0);
}

// Shares within the call itself, without the waits of compartilha, so a missing service is refused
// here together with an empty path.
void Galeria::Compartilhar() {
    const std::string caminho = fotoEscolhida() ? caminhoDe(nomeImagem) : std::string();
    Log::info("caminho " + caminho);
    auto* partilha = engine().findService<FileSharing>();
    if (caminho.empty() || partilha == nullptr) {
        Log::error("Galeria: no listed picture to share, or no way to share it");
        return;
    }
    partilha->share(caminho, "");
}

} // namespace lumora::app
