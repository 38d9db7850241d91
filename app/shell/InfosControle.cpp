/*
 * Holds the app-wide helpers around the progress store: completion flags per book, the music that
 * follows the sound setting, and the message box with its buttons. InstanciaMsg chooses the
 * buttons and their actions by comparing the message text with the Msg constants, so those
 * constants act as keys as well as texts. A store fault travels by flags: the handler set in
 * observaGravacao marks a notice as pending, mostraAvisoGravacao turns it into a box, and that
 * box's confirm button clears the mark.
 */
#include "app/shell/InfosControle.h"

#include "engine/audio/AudioPlayer.h"
#include "app/shell/CompletionString.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace lumora::app {

namespace {
const std::string chaveDidatico = "AtivComp_";
const std::string chaveDidaticoRA = "AtivCompRA_";

// Puts the book's music on the object's player; plays it only when the sound is on ("S").
void tocaMusica(SceneObject& objSom, const std::string& caminho) {
    auto* fonte = objSom.getComponent<AudioPlayer>();
    if (fonte == nullptr) {
        Log::error("no AudioPlayer on " + objSom.path() + " for " + caminho);
        return;
    }
    // The clip is set even when the sound is off, so a player enabled later already has this
    // music.
    fonte->clip = Engine::current().resources().load<AudioClip>(caminho);
    const bool ligado = InfosControle::store().getString("TocarSom") == "S";
    // Enabling has to come before play(), because a disabled AudioPlayer ignores it.
    fonte->setEnabled(ligado);
    if (ligado) {
        fonte->play();
    } else {
        fonte->stop();
    }
}

// Calls an operation that another part of the app provides (the lesson host, the AR menu, the
// AR click game) on the first object of the active scene with a component of one of the types.
void chamaNaCena(std::initializer_list<std::string_view> componentTypes, const std::string& operation) {
    const auto& registry = ComponentRegistry::global();
    SceneObject* alvo = nullptr;
    std::string tipo;
    Engine::current().activeScene().forEachObject([&](SceneObject& object) {
        for (const std::string_view t : componentTypes) {
            // The null test keeps the first match while the walk continues; on one object, the
            // earlier type in the list wins.
            if (alvo == nullptr && registry.componentOf(object, std::string(t)) != nullptr) {
                alvo = &object;
                tipo = t;
            }
        }
    });
    if (alvo == nullptr) {
        Log::warning("message box: nothing in the scene for " + operation);
        return;
    }
    Event chamada;
    // The operation is called by its registered name, so this code needs no header of the class
    // that offers it.
    chamada.calls.push_back({alvo->handle(), tipo, operation, {}});
    chamada.invoke();
}

// Confirming either of these messages erases the whole store and returns to the opening scene.
bool limpaAoConfirmar(const std::string& strErro) {
    return strErro == InfosControle::MsgUsuarioSemLivro || strErro == InfosControle::MsgLogoff;
}

// Every handler closes its own box first; a second click before the box is gone does nothing.
void ligaBotao(SceneObject& botao, const Handle<SceneObject>& caixa, std::function<void()> acao) {
    auto* button = botao.getComponent<Button>();
    if (button == nullptr) {
        Log::error("message box: " + botao.path() + " has no Button");
        return;
    }
    button->onClick.addListener([caixa, acao = std::move(acao)] {
        SceneObject* instancia = caixa.get();
        if (instancia == nullptr || instancia->isDestroyQueued()) {
            // An object queued for destruction can still be reached through its handle, so without
            // the second test a quick second click would run the action twice.
            return;
        }
        instancia->destroy();
        acao();
    });
}
} // namespace

KeyValueStore& InfosControle::store() { return Engine::current().service<KeyValueStore>(); }

void InfosControle::GravaLivroUsuario(bool /*gravaLivro*/, const std::string& strLivro) {
    // Replaces whatever was stored: book 76 gets ten "N" flags under "AtivComp_76" and three under
    // "AtivCompRA_76".
    const std::string licoes = CompletionString::allNotDone(NumAtividades);
    const std::string atividadesRA = CompletionString::allNotDone(NumAtividadesRA);
    store().setString(chaveDidatico + strLivro, licoes);
    store().setString(chaveDidaticoRA + strLivro, atividadesRA);
    Log::info("GRAVANDO LIVRO: " + strLivro + " >> " + licoes + " >> RA >> " + atividadesRA);
}

void InfosControle::GravaDidatico(int numDidatico) {
    marcaConcluida(chaveDidatico + std::to_string(LivroEscolhido), NumAtividades, numDidatico);
}

void InfosControle::GravaDidaticoRA(int numDidatico) {
    marcaConcluida(chaveDidaticoRA + std::to_string(LivroEscolhido), NumAtividadesRA, numDidatico);
}

void InfosControle::marcaConcluida(const std::string& key, int flags, int index) {
    // Reads the record, changes one flag and writes it back, so the other flags survive; an empty
    // record is filled up with "N".
    store().setString(key, CompletionString::markDone(store().getString(key), flags, index));
}

void InfosControle::GravarSom(const std::string& strLigado) { store().setString("TocarSom", strLigado); }

void InfosControle::LimparPlayerPrefs(bool reiniciaCena) {
    Log::info("limpar tudo");
    // "Usuario" goes too, so the reloaded opening scene ends at the login form, and the sound
    // setting is lost with it.
    store().deleteAll();
    if (reiniciaCena) {
        Engine::current().scenes().load("Abertura");
    }
}

void InfosControle::VerificaSom(SceneObject& ObjSom) {
    tocaMusica(ObjSom, "Audios/Tema_" + std::to_string(LivroEscolhido));
}

void InfosControle::VerificaSomDidatico(SceneObject& ObjSom) {
    tocaMusica(ObjSom, "Audios/AudioMenuDidatico_" + std::to_string(LivroEscolhido));
}

SceneObject* InfosControle::InstanciaMsg(const std::string& strErro) {
    SceneObject* instancia = instantiate("Prefabs/CanvasMsg");
    if (instancia == nullptr) {
        return nullptr;
    }
    const Handle<SceneObject> caixa = instancia->handle();
    // Logoff and photo deletion are questions and show BtnCancelar with BtnOK; every other text
    // shows BtnOK2 alone.
    const bool soConfirma = strErro != MsgLogoff && strErro != MsgDeletarFoto;
    for (SceneObject* box : instancia->children()) {
        if (box->name() != "BoxMsg") {
            continue;
        }
        for (SceneObject* filho : box->children()) {
            const std::string& nome = filho->name();
            Log::info("NOME: " + nome);
            if (nome == "BtnCancelar") {
                if (auto* button = filho->getComponent<Button>()) {
                    button->setInteractable(limpaAoConfirmar(strErro));
                }
                ligaBotao(*filho, caixa, [] {});
                filho->setActive(!soConfirma);
            } else if (nome == "CampoTxt") {
                if (auto* text = filho->getComponent<Text>()) {
                    text->text = strErro;
                }
            } else if (nome == "BtnOK") {
                ligaBotao(*filho, caixa, [strErro] {
                    if (limpaAoConfirmar(strErro)) {
                        LimparPlayerPrefs(true);
                    }
                });
                filho->setActive(!soConfirma);
            } else if (nome == "BtnOK2") {
                ligaBotao(*filho, caixa, [strErro] {
                    // MsgUsuarioSemLivro reaches the wipe through this button because it is not a
                    // question; for MsgLogoff this button is hidden and BtnOK does it. Texts
                    // without a branch just close the box.
                    if (strErro == MsgErroRA) {
                        chamaNaCena({"GameRAClick"}, "MsgErroCamera");
                    } else if (limpaAoConfirmar(strErro)) {
                        LimparPlayerPrefs(true);
                    } else if (strErro == MsgRealidadeAumentada) {
                        chamaNaCena({"UteisDidaticos", "MenuRA"}, "ChamaCenaRA");
                    } else if (strErro == MsgErroGravacao) {
                        // A box that vanishes with its scene never gets here, so the notice stays
                        // pending and is shown again.
                        avisoGravacaoPendente = false;
                    }
                });
                filho->setActive(soConfirma);
            }
        }
    }
    return instancia;
}

void InfosControle::observaGravacao(KeyValueStore& store) {
    // These members are static and outlive an engine, so each newly observed store has to start
    // from fresh values.
    avisoGravacaoPendente = false;
    avisoGravacaoDado = false;
    caixaGravacao = {};
    store.setFaultHandler([](const std::string& /*problem: the store logs it*/) {
        // exchange returns the old value: the first fault sets both flags, later ones find true
        // and change nothing. Making the box is left to mostraAvisoGravacao, so a fault may arrive
        // before a scene exists.
        if (!std::exchange(avisoGravacaoDado, true)) {
            avisoGravacaoPendente = true;
        }
    });
}

void InfosControle::AvisaFalhaGravacao() {
    // Marks the notice as given, so a store fault that follows does not ask for another one.
    avisoGravacaoDado = true;
    avisoGravacaoPendente = true;
    mostraAvisoGravacao();
}

void InfosControle::mostraAvisoGravacao() {
    // The unnamed scene is the engine's empty one before the first scene is on screen.
    if (!avisoGravacaoPendente || caixaGravacao.get() != nullptr || Engine::current().activeScene().name().empty()) {
        return;
    }
    // When the box cannot be made the notice stays pending, and the next call tries again.
    if (SceneObject* caixa = InstanciaMsg(MsgErroGravacao)) {
        caixaGravacao = caixa->handle();
    }
}

} // namespace lumora::app
