/*
 * Checks how the album picks and orders its pictures from the stored completion strings, first
 * through the plain function and a table, then in the loaded scene, where the strings have to be
 * stored before the scene opens.
 */
#include "app/photos/Album.h"
#include "engine/ui/RawImage.h"
#include "tests/app/photos/PhotosFixture.h"
#include "tests/app/support/ImagensLiberadas.h"

namespace lumora::app::testing {
namespace {

TEST(AlbumImagens, LessonThenARActivityEachOnlyOnAnExplicitS) {
    // Lessons give numbers 0 to 9 and AR activities 10 to 12, taken in turn: lesson 0, AR 10,
    // lesson 1, AR 11, and so on. With "s|x||S" and "N|S" just 11 and 3 are left.
    verificaImagens(
        Album::imagensDoAlbum,
        {
            {"nothing finished", "N|N|N|N|N|N|N|N|N|N", "N|N|N", {}},
            {"lessons 2 and 5, AR 1", "N|S|N|N|S|N|N|N|N|N", "S|N|N", {10, 1, 4}},
            {"everything", "S|S|S|S|S|S|S|S|S|S", "S|S|S", {0, 10, 1, 11, 2, 12, 3, 4, 5, 6, 7, 8, 9}},
            {"nothing stored", "", "", {}},
            {"a short AR string, anything but S", "s|x||S", "N|S", {11, 3}},
            {"a longer AR string names no fourth activity", "N|N|N|N|N|N|N|N|N|N", "N|N|N|S", {}},
        });
}

class AlbumTest : public PhotosFixture {};

TEST_F(AlbumTest, ShowsThePicturesOfTheFinishedActivities) {
    store().setString("AtivComp_76", "N|S|N|N|S|N|N|N|N|N");
    store().setString("AtivCompRA_76", "S|N|N");
    abre("Album");
    const Album& album = *object("Controle").getComponent<Album>();
    std::vector<std::string> nomes;
    for (SceneObject* imagem : object("CanvasAlbum/Painel/BoxAlbum").children()) {
        nomes.push_back(imagem->name());
        const auto* raw = imagem->getComponent<RawImage>();
        ASSERT_NE(raw, nullptr);
        // The object's name is its index in ListaImg.
        EXPECT_EQ(raw->texture, album.ListaImg[static_cast<std::size_t>(std::stoi(imagem->name()))]);
        EXPECT_TRUE(raw->texture) << imagem->name();
    }
    EXPECT_EQ(nomes, (std::vector<std::string>{"10", "1", "4"}));
}

} // namespace
} // namespace lumora::app::testing
