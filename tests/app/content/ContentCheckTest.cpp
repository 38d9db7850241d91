#include "app/lessons/games/Marlin_Game10.h"
#include "app/lessons/games/Marlin_Game5.h"
#include "app/lessons/games/Marlin_Game6.h"
#include "app/main/App.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/TreeBuilder.h"
#include "tests/engine/store/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace lumora::app {
namespace {

namespace fs = std::filesystem;

// Every scene and template the app ships must build: known component types and fields, values of
// the right kind, references to objects that are there, and every resource it names present.
class ShippedContent : public ::testing::Test {
protected:
    ShippedContent() {
        AppOptions options;
        options.content = LUMORA_SOURCE_DIR "/content";
        options.dataDir = data.path();
        options.settings = options.content / "settings.json";
        options.width = 320;
        options.height = 180;
        app = std::make_unique<App>(options);
    }

    // Builds the tree and returns the resource paths it named that are missing.
    std::vector<std::string> missingResourcesWhile(const std::function<void()>& build) {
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
        const fs::path file = fs::path(LUMORA_SOURCE_DIR) / "content/resources/Didaticos/Livro_76" /
                              ("Lesson " + std::to_string(lesson)) / "Prefab" / ("Game" + std::to_string(lesson) + ".json");
        TreeBuilder builder(file.string(), &app->engine().resources(), ComponentRegistry::global());
        built.push_back(builder.buildTemplate(TreeBuilder::readJson(file.string())));
        auto* found = built.back()->getComponent<Jogo>();
        if (found == nullptr) {
            throw std::runtime_error(file.string() + " has no game component");
        }
        return *found;
    }
    static std::string nameOf(const auto& resource) { return resource != nullptr ? resource->name() : "(none)"; }
    static std::string lower(std::string text) {
        for (char& c : text) {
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
        EXPECT_NO_THROW(missing = missingResourcesWhile([&] { scenes.build(name, scenes.parse(name)); })) << name;
        EXPECT_TRUE(missing.empty()) << name << ": " << ::testing::PrintToString(missing);
    }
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
TEST_F(ShippedContent, LessonFiveHasAPictureAndAWordCardForEveryPair) {
    const auto& lista = game<Marlin_Game5>(5).Lista;
    std::map<int, std::vector<const InfosMarlinGame5*>> pairs;
    for (const auto& card : lista) {
        pairs[card.ID].push_back(&card);
    }
    EXPECT_GE(pairs.size(), 2U);
    for (const auto& [id, cards] : pairs) {
        ASSERT_EQ(cards.size(), 2U) << "ID " << id;
        const auto* picture = cards[0]->Letra ? cards[1] : cards[0];
        const auto* word = cards[0]->Letra ? cards[0] : cards[1];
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
        const std::string word = lower(joined(entry.Letras));
        ASSERT_EQ(entry.Imagens.size(), static_cast<std::size_t>(Marlin_Game6::figurasPorPalavra)) << word;
        EXPECT_EQ(nameOf(entry.Imagens[0]), word);
        EXPECT_EQ(nameOf(entry.Audio), word);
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
        ASSERT_EQ(entry.AudioSoletrado.size(), entry.ListaLetras.size()) << word;
        for (std::size_t i = 0; i < entry.ListaLetras.size(); ++i) {
            EXPECT_EQ(nameOf(entry.AudioSoletrado[i]), entry.ListaLetras[i]) << word << " letter " << i;
        }
    }
}

} // namespace
} // namespace lumora::app
