/*
 * Checks the shipped JSON content against the code that reads it, so that a wrong name, a lost
 * reference or an absent resource fails here and not in the running app. Some tests build scenes
 * and templates through a real App and inspect the resulting components, while others read the raw
 * JSON and compare scenes with each other. The fixture starts the App first, since building needs
 * its resources, and keeps the lesson templates it builds alive until the test ends. Much of the
 * content is tied together by name alone: a picture, its sound, its drop target and its caption
 * are matched by equal strings.
 */
#include "app/lessons/AnimacoesTitulo.h"
#include "app/lessons/UteisDidaticos.h"
#include "app/lessons/games/ArrastarSoltar.h"
#include "app/lessons/games/Marlin_Game1.h"
#include "app/lessons/games/Marlin_Game10.h"
#include "app/lessons/games/Marlin_Game2.h"
#include "app/lessons/games/Marlin_Game3.h"
#include "app/lessons/games/Marlin_Game4.h"
#include "app/lessons/games/Marlin_Game5.h"
#include "app/lessons/games/Marlin_Game6.h"
#include "app/lessons/games/Marlin_Game7.h"
#include "app/lessons/games/Marlin_Game8.h"
#include "app/lessons/games/Marlin_Game9.h"
#include "app/lessons/games/Marlin_Game9_DescerObjeto.h"
#include "app/main/App.h"
#include "app/shell/InfosControle.h"
#include "app/shell/Legendas.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TreeBuilder.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "tests/engine/store/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace lumora::app {
namespace {

namespace fs = std::filesystem;

// Every scene and template the app ships must build: known component types and fields, values of
// the right kind, references to objects that are there, and every resource it names present.
class ShippedContent : public ::testing::Test {
protected:
    // The App reads the content of the source tree but writes to a temporary folder, so a run
    // neither depends on nor changes saved data. With no camera and a small picture it needs no
    // special hardware.
    ShippedContent() {
        AppOptions options;
        options.content = LUMORA_SOURCE_DIR "/content";
        options.dataDir = data.path();
        // This path is derived from options.content, so the content folder has to be set before
        // it.
        options.settings = options.content / "settings.json";
        options.width = 320;
        options.camera.kind = CameraChoice::Kind::None;
        options.height = 180;
        app = std::make_unique<App>(options);
    }

    // Builds the tree and returns the resource paths it named that are missing.
    std::vector<std::string> missingResourcesWhile(const std::function<void()>& build) {
        // Missing resources are known only from the log, so it is emptied first; otherwise lines
        // from an earlier build would be counted against this one. The check depends on the exact
        // wording of the message prefix below.
        Log::clear();
        build();
        std::vector<std::string> missing;
        for (const auto& line : Log::lines()) {
            if (line.text.starts_with("resource not found: ")) {
                missing.push_back(line.text);
            }
        }
        return missing;
    }

    // The game component of a shipped lesson template, built off screen.
    template <typename Jogo>
    Jogo& game(int lesson) {
        // For lesson 5 this gives content/resources/Didaticos/Livro_76/Lesson 5/Prefab/Game5.json.
        const fs::path file = fs::path(LUMORA_SOURCE_DIR) / "content/resources/Didaticos/Livro_76" /
                              ("Lesson " + std::to_string(lesson)) / "Prefab" / ("Game" + std::to_string(lesson) + ".json");
        TreeBuilder builder(file.string(), &app->engine().resources(), ComponentRegistry::global());
        // The fixture owns the tree from here on, which is what keeps the returned component
        // reference valid for the rest of the test.
        built.push_back(builder.buildTemplate(TreeBuilder::readJson(file.string())));
        auto* found = built.back()->getComponent<Jogo>();
        // A reference cannot be null, so a template without the expected component ends the test
        // with an exception that names the file.
        if (found == nullptr) {
            throw std::runtime_error(file.string() + " has no game component");
        }
        return *found;
    }
    // A null resource becomes a readable "(none)", so comparing it with a word fails with a clear
    // message instead of crashing.
    static std::string nameOf(const auto& resource) { return resource != nullptr ? resource->name() : "(none)"; }
    static std::string lower(std::string text) {
        for (char& c : text) {
            // std::tolower is undefined for negative values, which a plain char can hold for
            // non-ASCII bytes, hence the cast to unsigned char first.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    }
    static std::string joined(const std::vector<std::string>& letters) {
        std::string word;
        for (const auto& l : letters) {
            word += l;
        }
        return word;
    }

    // Members are destroyed in reverse order: the built trees go first, then the App whose
    // resources they were built with, and last the folder the App was given for its data.
    TempFolder data;
    std::unique_ptr<App> app;
    std::vector<std::unique_ptr<SceneObject>> built;
};

TEST_F(ShippedContent, EverySceneBuildsWithItsResources) {
    auto& scenes = *app->engine().scenes().source();
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(LUMORA_SOURCE_DIR) / "content/scenes")) {
        const std::string name = entry.path().stem().string();
        ++count;
        std::vector<std::string> missing;
        // If the build throws, missing stays empty, so the next check passes and the scene is
        // reported once, for the exception.
        EXPECT_NO_THROW(missing = missingResourcesWhile([&] { scenes.build(name, scenes.parse(name)); })) << name;
        EXPECT_TRUE(missing.empty()) << name << ": " << ::testing::PrintToString(missing);
    }
    // An empty folder would let the loop pass without checking anything; the lower bound catches
    // that.
    EXPECT_GE(count, 3);
}

TEST_F(ShippedContent, EveryTemplateBuildsWithItsResources) {
    const fs::path root = fs::path(LUMORA_SOURCE_DIR) / "content/resources";
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string file = entry.path().filename().string();
        // Clips and state machines are JSON too, read by the animation module.
        if (!entry.is_regular_file() || entry.path().extension() != ".json" || file.ends_with(".anim.json") ||
            file.ends_with(".states.json")) {
            continue;
        }
        ++count;
        const std::string where = fs::relative(entry.path(), root).string();
        std::vector<std::string> missing;
        EXPECT_NO_THROW(missing = missingResourcesWhile([&] {
                            TreeBuilder builder(entry.path().string(), &app->engine().resources(),
                                                ComponentRegistry::global());
                            builder.buildTemplate(TreeBuilder::readJson(entry.path().string()));
                        }))
            << where;
        EXPECT_TRUE(missing.empty()) << where << ": " << ::testing::PrintToString(missing);
    }
    EXPECT_GE(count, 3);
}

// Lesson 5 can only be won when every pair has its two cards: its picture and its word.
// Every spoken clip (a word, letter or prompt under Audios/Livro_76 or Audios/Letras) that a scene or
// template names has a caption, and no other sound shares a captioned clip's name.
TEST_F(ShippedContent, EverySpokenClipOfTheScenesHasACaption) {
    const auto& legendas = app->engine().service<Legendas>().tabela();
    const fs::path content = fs::path(LUMORA_SOURCE_DIR) / "content";
    std::set<std::string> spoken;
    // The lambda calls itself for nested values, so it needs a named std::function that it can
    // capture by reference; an auto variable could not be used inside its own initialiser.
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& value) {
        if (value.is_string()) {
            const std::string text = value.get<std::string>();
            if (text.starts_with("Audios/Livro_76/") || text.starts_with("Audios/Letras/")) {
                spoken.insert(text);
            }
        }
        // Iterating a JSON object yields its values, not its keys, so a path used as a key is not
        // collected.
        if (value.is_structured()) {
            for (const auto& inner : value) {
                collect(inner);
            }
        }
    };
    for (const char* folder : {"scenes", "resources"}) {
        for (const auto& entry : fs::recursive_directory_iterator(content / folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                collect(TreeBuilder::readJson(entry.path().string()));
            }
        }
    }
    // Guards against a changed folder prefix, which would leave the set empty and the caption loop
    // with nothing to check.
    EXPECT_GE(spoken.size(), 50U);
    for (const std::string& clip : spoken) {
        // Captions are looked up by the last part of the path, so "Audios/Letras/a" needs an entry
        // "a". Files on disk are compared by stem below, since they carry an extension.
        EXPECT_TRUE(legendas.contains(fs::path(clip).filename().string())) << clip << " has no caption";
    }
    for (const auto& entry : fs::recursive_directory_iterator(content / "resources/Audios")) {
        const std::string folder = entry.path().parent_path().filename().string();
        // Because the folder is not part of the caption key, a sound effect with the same file
        // name as a spoken word would be given that word's caption.
        if (entry.is_regular_file() && folder != "Livro_76" && folder != "Letras") {
            EXPECT_FALSE(legendas.contains(entry.path().stem().string()))
                << entry.path() << " shares a captioned name";
        }
    }
}

// Cards are grouped by ID and may stand in either order within a pair; the Letra flag tells the
// word card from the picture card. The picture and both sounds must then carry the name of the
// written word.
TEST_F(ShippedContent, LessonFiveHasAPictureAndAWordCardForEveryPair) {
    const auto& lista = game<Marlin_Game5>(5).Lista;
    std::map<int, std::vector<const InfosMarlinGame5*>> pairs;
    for (const auto& card : lista) {
        // The pointers lead into the template's own list, which nothing changes while the map is
        // in use.
        pairs[card.ID].push_back(&card);
    }
    EXPECT_GE(pairs.size(), 2U);
    for (const auto& [id, cards] : pairs) {
        // This has to be an ASSERT, since the lines below index both cards.
        ASSERT_EQ(cards.size(), 2U) << "ID " << id;
        const auto* picture = cards[0]->Letra ? cards[1] : cards[0];
        const auto* word = cards[0]->Letra ? cards[0] : cards[1];
        // Two cards of the same kind are caught here: with two words the one taken as the picture
        // has Letra set, and with two pictures the one taken as the word has it unset.
        EXPECT_TRUE(!picture->Letra && word->Letra) << "ID " << id;
        EXPECT_EQ(nameOf(picture->Img), word->StrLetra) << "ID " << id;
        EXPECT_EQ(nameOf(picture->Audio), word->StrLetra) << "ID " << id;
        EXPECT_EQ(nameOf(word->Audio), word->StrLetra) << "ID " << id;
    }
}

TEST_F(ShippedContent, LessonSixWordsComeWithTheirSoundAndThreePicturesTheRightOneFirst) {
    const auto& lista = game<Marlin_Game6>(6).Lista;
    EXPECT_GE(lista.size(), static_cast<std::size_t>(Marlin_Game6::palavrasPorJogo));
    for (const auto& entry : lista) {
        // Resource names are in lower case, so letters such as "C", "A", "T" are joined and
        // lowered to "cat" before they are compared with the picture and the sound.
        const std::string word = lower(joined(entry.Letras));
        ASSERT_EQ(entry.Imagens.size(), static_cast<std::size_t>(Marlin_Game6::figurasPorPalavra)) << word;
        EXPECT_EQ(nameOf(entry.Imagens[0]), word);
        EXPECT_EQ(nameOf(entry.Audio), word);
        // Index 0 holds the right picture, so the search for a second copy of it starts at 1.
        for (std::size_t i = 1; i < entry.Imagens.size(); ++i) {
            EXPECT_NE(nameOf(entry.Imagens[i]), word) << word << " offers itself twice";
        }
    }
}

TEST_F(ShippedContent, LessonTenWordsFitTheTwelveTilesAndSpellEveryLetter) {
    const auto& lista = game<Marlin_Game10>(10).Lista;
    EXPECT_FALSE(lista.empty());
    for (const auto& entry : lista) {
        const std::string word = lower(joined(entry.ListaLetras));
        EXPECT_GE(entry.ListaLetras.size(), 1U);
        EXPECT_LE(entry.ListaLetras.size(), static_cast<std::size_t>(Marlin_Game10::totalLetras)) << word;
        EXPECT_EQ(nameOf(entry.Img), word);
        EXPECT_EQ(nameOf(entry.Audio), word);
        // The spelling clips run parallel to the letters, one clip per letter at the same index,
        // so the sizes must agree before the loop indexes both.
        ASSERT_EQ(entry.AudioSoletrado.size(), entry.ListaLetras.size()) << word;
        for (std::size_t i = 0; i < entry.ListaLetras.size(); ++i) {
            // Unlike the whole word, the letter is compared as written, without lowering, so the
            // clip's name must match its case.
            EXPECT_EQ(nameOf(entry.AudioSoletrado[i]), entry.ListaLetras[i]) << word << " letter " << i;
        }
    }
}

// The places, pictures and words of the drag games' templates fit together: every draggable has
// a target of its name (tagged "Colisor", with a box), a word, and a touch that says it.
SceneObject& instancia(const std::string& caminho) {
    // Turns a null result into an exception, so that callers can work with a reference and the
    // failure names the template.
    SceneObject* jogo = instantiate(caminho);
    if (jogo == nullptr) {
        throw std::runtime_error("no template " + caminho);
    }
    return *jogo;
}

// Lists direct children only and keeps repeated names, which lets the caller notice a slot that
// occurs twice.
std::vector<std::string> nomesDosFilhos(const SceneObject& container) {
    std::vector<std::string> nomes;
    for (const SceneObject* filho : container.children()) {
        nomes.push_back(filho->name());
    }
    return nomes;
}

// A draggable with its box, and a click that says its word through `operacao`.
void confereArrastavel(SceneObject& objeto, const std::string& operacao) {
    SCOPED_TRACE(objeto.path());
    EXPECT_NE(objeto.getComponent<ArrastarSoltar>(), nullptr);
    EXPECT_NE(objeto.getComponent<BoxCollider2D>(), nullptr);
    const auto* botao = objeto.getComponent<Button>();
    // An ASSERT in a helper leaves the helper, not the test, so the caller goes on to its next
    // object after a failure here.
    ASSERT_NE(botao, nullptr);
    ASSERT_EQ(botao->onClick.calls.size(), 1U);
    const EventCall& clique = botao->onClick.calls[0];
    EXPECT_EQ(clique.operation, operacao);
    // The argument of a click can hold different types. When it holds an object it must be this
    // one, or a touch would act for another card; with any other kind of argument the check is
    // skipped.
    const auto* alvo = std::get_if<Handle<SceneObject>>(&clique.argument);
    if (alvo != nullptr) {
        EXPECT_EQ(alvo->get(), &objeto);
    }
}

// A target of the given name under `container`, tagged and boxed, with a picture to colour.
void confereLugar(const SceneObject& container, const std::string& nome) {
    const SceneObject* lugar = container.findChild(nome);
    ASSERT_NE(lugar, nullptr) << "no place " << nome << " in " << container.path();
    // The place is found by its name and recognised by its tag; the box gives it an area to hit
    // and the RawImage is the picture to be coloured.
    EXPECT_EQ(lugar->tag(), "Colisor") << nome;
    EXPECT_NE(lugar->getComponent<BoxCollider2D>(), nullptr) << nome;
    EXPECT_NE(lugar->getComponent<RawImage>(), nullptr) << nome;
}

// Ten words with their letter, picture and word; neighbouring cards further apart than a letter
// is wide, so one release never touches two cards.
TEST_F(ShippedContent, LetterGameHasTenWordsAndCardsFurtherApartThanALetter) {
    // The local variable hides the fixture's game() from its own initialiser onwards, so the call
    // needs this-> to reach the member template.
    const auto& game = this->game<Marlin_Game1>(1);
    ASSERT_GE(game.Lista.size(), 10U);
    EXPECT_GE(game.CoresLetras.size(), 5U);
    for (const auto& palavra : game.Lista) {
        // Must hold before the letter is indexed. The letter may be a capital: "B" fits a word
        // starting with "b", because it is lowered before the comparison.
        ASSERT_EQ(palavra.Letra.size(), 1U) << palavra.nome();
        EXPECT_EQ(lower(palavra.Letra)[0], palavra.nome()[0]) << palavra.nome();
        EXPECT_EQ(nameOf(palavra.Audio), palavra.nome());
    }
    const float espaco = game.Boxes[1]->getComponent<HorizontalLayoutGroup>()->spacing;
    SceneObject& letra = instancia(Marlin_Game1::PrefabLetra);
    // With a gap strictly wider than the letter's collision box, the box cannot reach from one
    // card to the next.
    EXPECT_GT(espaco, letra.getComponent<BoxCollider2D>()->effectiveSize().x);
    letra.destroy();
}

// Each room asks at least two different objects of its own, each with its spoken prompt.
TEST_F(ShippedContent, TouchGameRoomsAskForTheirOwnTouchableObjects) {
    const auto& game = this->game<Marlin_Game2>(2);
    ASSERT_EQ(game.Lista.size(), 2U);
    for (const auto& sala : game.Lista) {
        ASSERT_TRUE(sala.BoxRodada);
        ASSERT_GE(sala.ListaRodada.size(), static_cast<std::size_t>(Marlin_Game2::porSala));
        std::set<const SceneObject*> pedidos;
        for (const auto& prompt : sala.ListaRodada) {
            ASSERT_TRUE(prompt.ObjCerto);
            // The direct parent has to be this room's own box, so a prompt that points at an
            // object of the other room fails even though the object exists.
            EXPECT_EQ(prompt.ObjCerto->parent(), sala.BoxRodada.get()) << prompt.ObjCerto->path();
            EXPECT_NE(prompt.ObjCerto->getComponent<Button>(), nullptr) << prompt.ObjCerto->path();
            EXPECT_EQ(nameOf(prompt.Audio), "touch_the_" + prompt.ObjCerto->name());
            // insert() reports false in second when the object is already in the set, so checking
            // and recording happen in one step.
            EXPECT_TRUE(pedidos.insert(prompt.ObjCerto.get()).second) << prompt.ObjCerto->path() << " asked twice";
        }
    }
}

// Every prompt names a draggable of the row and a person target; each object is asked once,
// since a right drop takes it away.
TEST_F(ShippedContent, GiveGameAsksEachObjectOnceForAPersonOnScreen) {
    const auto& game = this->game<Marlin_Game3>(3);
    ASSERT_FALSE(game.Lista.empty());
    std::set<const SceneObject*> objetos;
    std::set<int> ids;
    for (const auto& prompt : game.Lista) {
        // Both handles are checked before they are followed below.
        ASSERT_TRUE(prompt.ObjCerto && prompt.ImgPessoa);
        EXPECT_TRUE(ids.insert(prompt.ID).second) << prompt.ID;
        EXPECT_TRUE(objetos.insert(prompt.ObjCerto.get()).second) << prompt.ObjCerto->path() << " asked twice";
        EXPECT_EQ(prompt.ObjCerto->parent(), game.BoxObjts.get());
        EXPECT_NE(prompt.ObjCerto->getComponent<ArrastarSoltar>(), nullptr);
        EXPECT_EQ(prompt.ImgPessoa->tag(), "Colisor");
        EXPECT_NE(prompt.ImgPessoa->getComponent<BoxCollider2D>(), nullptr);
        // The clip name follows the English sentence, where "mom" and "dad" take no article: an
        // object "ball" gives give_the_ball_to_mom, but give_the_ball_to_the_baby for a person
        // "baby".
        EXPECT_EQ(nameOf(prompt.Audio),
                  "give_the_" + prompt.ObjCerto->name() + "_to_" +
                      (prompt.ImgPessoa->name() == "mom" || prompt.ImgPessoa->name() == "dad" ? "" : "the_") +
                      prompt.ImgPessoa->name());
    }
}

// Each room asks three different objects of its own row, each with a place of its name in the room.
TEST_F(ShippedContent, PlaceGameRoomsAskForTheirOwnObjectsWithAPlaceEach) {
    const auto& game = this->game<Marlin_Game7>(7);
    ASSERT_EQ(game.Lista.size(), 2U);
    for (std::size_t k = 0; k < game.Lista.size(); ++k) {
        const auto& sala = game.Lista[k];
        // Lista and BoxImgs run parallel: entry k of one is the room and entry k of the other is
        // the row of draggables inside that room.
        ASSERT_TRUE(sala.BoxRodada && game.BoxImgs[k]);
        EXPECT_TRUE(game.BoxImgs[k]->isDescendantOf(*sala.BoxRodada));
        ASSERT_GE(sala.ListaRodada.size(), static_cast<std::size_t>(Marlin_Game7::porSala));
        std::set<std::string> pedidos;
        for (const auto& prompt : sala.ListaRodada) {
            ASSERT_TRUE(prompt.ObjCerto);
            // Uniqueness goes by name, not by object, because the place is looked up by name and
            // two objects called alike would share one place.
            EXPECT_TRUE(pedidos.insert(prompt.ObjCerto->name()).second) << prompt.ObjCerto->name() << " asked twice";
            EXPECT_EQ(prompt.ObjCerto->parent(), game.BoxImgs[k].get());
            EXPECT_NE(prompt.ObjCerto->getComponent<ArrastarSoltar>(), nullptr);
            confereLugar(*sala.BoxRodada, prompt.ObjCerto->name());
            // The rest of the clip name says where the object goes and varies, so only the start
            // is checked. The closing underscore keeps "cup" from matching "put_the_cupboard_".
            EXPECT_TRUE(nameOf(prompt.Audio).starts_with("put_the_" + prompt.ObjCerto->name() + "_"));
        }
    }
}

TEST_F(ShippedContent, PlacementDeskHasAPlaceAndAWordForEachOfItsSixObjects) {
    const auto& game = this->game<Marlin_Game4>(4);
    ASSERT_EQ(game.Lista.size(), 6U);
    // Together with the parent check in the loop, the equal counts tie the row of objects to the
    // entries of the list.
    ASSERT_EQ(game.BoxObjetos->childCount(), game.Lista.size());
    EXPECT_NE(game.ImgFolhaFinal, nullptr);
    // The final picture has to be inactive in the template, or it would show from the start of the
    // game.
    EXPECT_FALSE(game.ImagemFinal->activeSelf());
    for (const auto& entrada : game.Lista) {
        ASSERT_TRUE(entrada.Obj);
        EXPECT_EQ(entrada.Obj->parent(), game.BoxObjetos.get());
        EXPECT_EQ(nameOf(entrada.Audio), entrada.nome());
        confereArrastavel(*entrada.Obj, "ChamaTocarAudio");
        confereLugar(*game.ImagemJogo, entrada.nome());
    }
}

TEST_F(ShippedContent, FigureScenesHaveThreeFiguresEachWithTheirPlacesAndWords) {
    const auto& game = this->game<Marlin_Game8>(8);
    std::set<std::string> palavras;
    for (const auto& entrada : game.Lista) {
        EXPECT_TRUE(palavras.insert(entrada.StrNome).second) << entrada.StrNome << " twice";
        EXPECT_EQ(nameOf(entrada.Audio), entrada.StrNome);
    }
    std::set<std::string> figuras;
    for (std::size_t sala = 0; sala < 2; ++sala) {
        SceneObject& box = *game.BoxFiguras[sala];
        EXPECT_TRUE(box.isDescendantOf(*game.BoxRodada[sala]));
        ASSERT_EQ(box.childCount(), 3U);
        for (SceneObject* figura : box.children()) {
            figuras.insert(figura->name());
            confereArrastavel(*figura, "ChamaTocarSom");
            const SceneObject* lugar = nullptr;
            // The figure hangs under the same room and has the same name as its place, so the name
            // alone would find the figure itself; the tag picks out the place.
            game.BoxRodada[sala]->forEachDescendant([&](SceneObject& o) {
                if (o.name() == figura->name() && o.tag() == "Colisor") {
                    lugar = &o;
                }
            });
            EXPECT_NE(lugar, nullptr) << "no place for " << figura->name();
        }
    }
    // Set equality works both ways: a figure without a word fails, and so does a word that no
    // figure uses.
    EXPECT_EQ(figuras, palavras);
}

TEST_F(ShippedContent, SortingBasketsHaveASlotForEachPictureOfTheirKindAndStayOutOfTheColumn) {
    const auto& game = this->game<Marlin_Game9>(9);
    SceneObject& jogo = game.object();
    ASSERT_FALSE(game.Lista.empty());
    std::array<std::set<std::string>, 2> porTipo;
    for (const auto& entrada : game.Lista) {
        ASSERT_NE(entrada.Img, nullptr);
        EXPECT_EQ(nameOf(entrada.Audio), entrada.nome());
        // Index 0 collects the fruits and index 1 the rest, in the same order as BoxFrutaVerdura
        // below.
        porTipo[entrada.Fruta ? 0 : 1].insert(entrada.nome());
    }
    for (std::size_t tipo = 0; tipo < 2; ++tipo) {
        const auto vagas = nomesDosFilhos(*game.BoxFrutaVerdura[tipo]);
        EXPECT_EQ(std::set<std::string>(vagas.begin(), vagas.end()), porTipo[tipo]);
        // The sets above hide repeats: slots apple, apple, pear equal the set {apple, pear}, but
        // three slots against two pictures fail here.
        EXPECT_EQ(vagas.size(), porTipo[tipo].size());
    }
    // The column is the width of a picture about x = 0; the baskets take drops only beside it.
    const float metadeColuna = static_cast<float>(game.Lista.front().Img->width()) / 2;
    for (const std::string& nome : {Marlin_Game9::CestaFrutas, Marlin_Game9::CestaVerduras}) {
        const SceneObject* cesta = jogo.findChild(nome);
        ASSERT_NE(cesta, nullptr) << nome;
        EXPECT_EQ(cesta->tag(), "Colisor");
        const float x = cesta->anchoredPosition().x;
        const float metade = cesta->rectSize().x / 2;
        // The basket's x is taken as its middle. With a picture 200 wide the column reaches from
        // -100 to 100; a basket 200 wide at x = 250 starts at 150 and is clear, while at x = 180
        // it starts at 80 and fails.
        EXPECT_TRUE(x - metade > metadeColuna || x + metade < -metadeColuna) << nome << " is in the column";
    }
    bool fundo = false;
    jogo.forEachDescendant([&](SceneObject& o) {
        // The tag and the box must sit on the same object, and one such object is enough; once
        // found, the flag stays true for the rest of the walk.
        fundo = fundo || (o.tag() == Marlin_Game9_DescerObjeto::TagFinal && o.getComponent<BoxCollider2D>() != nullptr);
    });
    EXPECT_TRUE(fundo);

    SceneObject& figura = instancia(Marlin_Game9::PrefabImgArrastar);
    EXPECT_TRUE(figura.getComponent<ArrastarSoltar>()->GameDescer);
    EXPECT_NE(figura.getComponent<Marlin_Game9_DescerObjeto>(), nullptr);
    confereArrastavel(figura, "ChamaTocarSom");
}

// The book's help panel plays the script of the lesson on screen: each lesson's script stands at
// its index and plays on that lesson's copy, and every object a step names is in the copy.
TEST_F(ShippedContent, HelpScriptsStandAtTheirLessonsAndNameObjectsOfTheirCopies) {
    // The panel is created first because it serves as the parent of each lesson copy made in the
    // loop.
    SceneObject& painel = instancia("Prefabs/Ajuda_76");
    const auto& scripts = painel.getComponent<AnimacoesTitulo>()->Infos;
    ASSERT_EQ(scripts.size(), 10U);
    int comCopia = 0;
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        const int licao = static_cast<int>(i) + 1;
        SCOPED_TRACE("lesson " + std::to_string(licao));
        const ObjetosAnimacaos& roteiro = scripts[i];
        // A lesson may have no copy to play on, in which case there is nothing to compare; the
        // minimum after the loop keeps the test from passing with all of them skipped.
        if (roteiro.Jogo == nullptr) {
            continue;
        }
        ++comCopia;
        // Index 4 is lesson 5, so its script must point to the prefab "AjudaGame5" of that lesson.
        // A script moved to another index fails here.
        EXPECT_EQ(roteiro.Jogo->path, UteisDidaticos::caminhoPrefab(licao, "AjudaGame" + std::to_string(licao)));
        SceneObject* instancia = instantiate(*roteiro.Jogo, &painel);
        ASSERT_NE(instancia, nullptr);
        SceneObject& copia = *instancia;
        std::set<std::string> nomes;
        copia.forEachDescendant([&](SceneObject& o) { nomes.insert(o.name()); });
        EXPECT_FALSE(roteiro.Animacaoes.empty());
        for (const auto& passo : roteiro.Animacaoes) {
            // The names are a set, so the count is 0 or 1: this shows that the object exists in
            // the copy, not that its name is unique there.
            EXPECT_EQ(nomes.count(passo.NomeObjt), 1U) << passo.NomeObjt;
        }
        copia.destroy();
    }
    EXPECT_GE(comCopia, 4);
}

// Reads the scene as plain JSON, without building objects, so fields can be compared exactly as
// written. A file that cannot be opened makes the parse throw.
nlohmann::json sceneData(const std::string& name) {
    std::ifstream in(LUMORA_SOURCE_DIR "/content/scenes/" + name + ".json");
    return nlohmann::json::parse(in);
}

// Every value of `key` anywhere in the data.
void collect(const nlohmann::json& node, const std::string& key, std::vector<nlohmann::json>& out) {
    if (node.is_object()) {
        for (const auto& [k, v] : node.items()) {
            if (k == key) {
                out.push_back(v);
            }
            // The search goes on inside a value that has just matched, so the components of nested
            // child objects are found as well.
            collect(v, key, out);
        }
    } else if (node.is_array()) {
        for (const auto& v : node) {
            collect(v, key, out);
        }
    }
}

// The questions of the AR game a scene runs (the drag or the click game's Lista).
nlohmann::json arQuestions(const nlohmann::json& scene) {
    std::vector<nlohmann::json> components;
    collect(scene, "components", components);
    for (const auto& list : components) {
        for (const auto& c : list) {
            // A component without a type reads as an empty string and is passed over. The first
            // match ends the search, so a scene is taken to run one AR game.
            if (const std::string type = c.value("type", ""); type == "JogosRA" || type == "GameRAClick") {
                return c.at("Lista");
            }
        }
    }
    // Becomes a JSON null, which lets the caller tell a scene without an AR game from a game whose
    // list of questions is empty.
    return nullptr;
}

// A device without a camera still finishes every AR activity: each AR scene the lesson catalogue
// names ships, with its camera-free twin asking the same questions.
TEST_F(ShippedContent, EveryArSceneOfTheCatalogueShipsWithATwinWithTheSameQuestions) {
    std::vector<nlohmann::json> names;
    collect(sceneData("Didaticos"), "StrCenaRA", names);
    std::set<std::string> named;
    for (const auto& value : names) {
        const std::string name = value.get<std::string>();
        // An empty name marks a lesson without an AR activity.
        if (name.empty()) {
            continue;
        }
        named.insert(name);
        for (const std::string& scene : {name, name + "_SemRA"}) {
            // Checked before the scene is read, so an absent file is reported by name and not as a
            // parse error.
            ASSERT_TRUE(fs::exists(LUMORA_SOURCE_DIR "/content/scenes/" + scene + ".json")) << scene << " is missing";
        }
        const auto questions = arQuestions(sceneData(name));
        ASSERT_FALSE(questions.is_null()) << name << " runs no AR game";
        EXPECT_FALSE(questions.empty()) << name;
        // JSON equality is deep and arrays compare in order, so the twin must ask the same
        // questions with the same values in the same sequence.
        EXPECT_EQ(arQuestions(sceneData(name + "_SemRA")), questions) << name << "_SemRA";
    }
    // The exact set makes a change to the catalogue visible: a new AR activity fails here until it
    // is added to this list.
    EXPECT_EQ(named, (std::set<std::string>{"RA_Fazenda", "RA_Jardim", "RA_Piquenique"}));
}

// The first component of `type` anywhere in a scene's data, or null.
nlohmann::json componentData(const nlohmann::json& scene, const std::string& type) {
    std::vector<nlohmann::json> components;
    collect(scene, "components", components);
    for (const auto& list : components) {
        for (const auto& c : list) {
            if (c.value("type", "") == type) {
                return c;
            }
        }
    }
    return nullptr;
}

// The AR menu offers every AR activity of the lesson catalogue once, locked behind the lesson
// that names it, with the flag the activity's own game writes when it is finished.
TEST_F(ShippedContent, ArMenuListsTheCatalogueActivitiesWithTheirLessonsAndFlags) {
    std::map<std::string, int> catalogue;
    const auto host = componentData(sceneData("Didaticos"), "UteisDidaticos");
    for (const auto& book : host.at("InfosMenu")) {
        // Lessons of other books are left out, since the menu is compared with the chosen book
        // alone.
        if (book.at("NumLivro") != InfosControle::LivroEscolhido) {
            continue;
        }
        const auto& lessons = book.at("Lista");
        for (std::size_t i = 0; i < lessons.size(); ++i) {
            const std::string scene = lessons[i].value("StrCenaRA", "");
            if (!scene.empty()) {
                // The lesson is kept as its zero-based index in the book's list, the same
                // numbering the menu's NumDidatico must use.
                catalogue[scene] = static_cast<int>(i);
            }
        }
    }
    std::map<std::string, int> menu;
    std::set<int> flags;
    const auto menuData = componentData(sceneData("MenuRA"), "MenuRA");
    for (const auto& entry : menuData.at("Lista")) {
        const std::string scene = entry.at("StrCenaRA");
        const int lesson = entry.at("NumDidatico");
        const int flag = entry.at("NumDidaticoRA");
        menu[scene] = lesson;
        // Two activities with the same flag would mark each other as finished.
        EXPECT_TRUE(flags.insert(flag).second) << scene << " shares its flag " << flag;
        EXPECT_LT(flag, InfosControle::NumAtividadesRA) << scene;
        // Without a scene file there is no game to compare flags with. The entry still counts in
        // the final comparison, and the previous test requires a file for every scene the
        // catalogue names.
        if (!fs::exists(LUMORA_SOURCE_DIR "/content/scenes/" + scene + ".json")) {
            continue;
        }
        const auto activity = sceneData(scene);
        const auto drag = componentData(activity, "JogosRA");
        const auto click = componentData(activity, "GameRAClick");
        ASSERT_TRUE(!drag.is_null() || !click.is_null()) << scene << " runs no AR game";
        // The two games store the same facts under different fields: the drag game has the flag in
        // NumJogo and the lesson in NumJogoDidatico, the click game in NumDidaticoRA and
        // NumDidatico. An absent field reads as -1 and so cannot match a flag of 0 or more.
        EXPECT_EQ(drag.is_null() ? click.value("NumDidaticoRA", -1) : drag.value("NumJogo", -1), flag) << scene;
        EXPECT_EQ(drag.is_null() ? click.value("NumDidatico", -1) : drag.value("NumJogoDidatico", -1), lesson) << scene;
    }
    // Comparing whole maps catches an activity absent from either side as well as one listed under
    // the wrong lesson.
    EXPECT_EQ(menu, catalogue);
}

} // namespace
} // namespace lumora::app
