/*
 * Checks the content folder against what asks for it: the vocabulary's pictures and clips, paths
 * the screens load by name, and the media builder's plan. Paths carry no file extension;
 * checkResourceExists has to resolve them. EXPECT is used in the loops so that one run lists every
 * missing path instead of stopping at the first.
 */
#include "tests/tools/media/ResourceCheck.h"
#include "tools/media/MediaBuilder.h"
#include "tools/media/Vocabulary.h"

#include <gtest/gtest.h>

#include <string>

namespace lumora::testing {
namespace {

media::Vocabulary bookVocabulary() { return media::Vocabulary::load(contentFolder() / "vocabulary" / "Livro_76.json"); }

TEST(ContentResources, EveryPictureOfTheVocabularyLoads) {
    for (const auto& path : bookVocabulary().picturePaths()) EXPECT_TRUE(checkResourceExists(path));
}

TEST(ContentResources, EveryClipOfTheVocabularyLoads) {
    // The clip's wording is added to the message, to show which entry a bad path belongs to.
    for (const auto& clip : bookVocabulary().clips()) EXPECT_TRUE(checkResourceExists(clip.path)) << clip.says;
}

TEST(ContentResources, PathsTheScreensLoadByNameExist) {
    std::vector<std::string> paths = {"Audios/SomEncaixe", "Audios/SomErroRA", "Audios/SomAcertoRA",
                                      "Audios/camera_flash", "Audios/Tema_76", "Audios/AudioMenuDidatico_76",
                                      "Imagens/BGDidatico_76"};
    // For n = 1 this adds "Didaticos/Livro_76/Lesson 1/Imagens/background" and
    // "Imagens/Marlin_Numeros/1/1_0". With the loops below the list grows from 7 fixed paths to
    // 53.
    for (int n = 1; n <= 10; ++n) {
        paths.push_back("Didaticos/Livro_76/Lesson " + std::to_string(n) + "/Imagens/background");
        paths.push_back("Imagens/Marlin_Numeros/" + std::to_string(n) + "/" + std::to_string(n) + "_0");
    }
    for (int i = 0; i <= 12; ++i) paths.push_back("Imagens/Livro_76/ImgPintar_" + std::to_string(i));
    for (int i = 0; i <= 9; ++i) paths.push_back("Imagens/Livro_76/Pixel_" + std::to_string(i));
    for (int n = 1; n <= 3; ++n) paths.push_back("Imagens/RA/Pagina_" + std::to_string(n));
    for (const auto& path : paths) EXPECT_TRUE(checkResourceExists(path));
}

// Guards the checker itself: if it accepted every path, the tests above would pass without proving
// anything.
TEST(ContentResources, MissingOrUnknownResourceIsReported) {
    EXPECT_FALSE(checkResourceExists("Imagens/Palavras/no_such_word"));
    EXPECT_FALSE(checkResourceExists("Audios/NoSuchSound"));
}

// The committed tree is what the builder would write: nothing it plans is missing or unreadable.
TEST(ContentResources, BuiltTreeIsComplete) {
    const media::MediaBuilder builder(contentFolder(), std::filesystem::path(LUMORA_SOURCE_DIR) / "tools/media/data");
    const auto problems = builder.check();
    for (const auto& p : problems) ADD_FAILURE() << p;
    // An empty plan would have no problems to report, so the plan must also be of a plausible
    // size.
    EXPECT_GT(builder.plan().items().size(), 300u);
}

} // namespace
} // namespace lumora::testing
