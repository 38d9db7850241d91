/*
 * Runs the gallery scene against real PNG files in the test's data folder. Each test writes its
 * pictures first and then opens the scene, as the list is built after loading and abreGaleria
 * waits until it is ready. Taps then drive the enlarged view, the delete question and sharing, and
 * the results are read back from the folder, the thumbnails and the recorded shares.
 */
#include "app/photos/Galeria.h"
#include "app/shell/InfosControle.h"
#include "engine/device/FileSharing.h"
#include "engine/ui/RawImage.h"
#include "tests/app/photos/PhotosFixture.h"

#include <chrono>
#include <fstream>

namespace lumora::app::testing {
namespace {

constexpr const char* lista = "CanvasGaleria/ScrollFotos/Viewport/ContentFoto";
// Ends in a slash so that a child's path can be appended; the tests also use it as it stands to
// find the view itself.
constexpr const char* ampliada = "CanvasGaleria/CanvasFotoAmpliada/";

class GaleriaTest : public PhotosFixture {
protected:
    // A picture of the folder, `idade` seconds old.
    void poeFoto(const std::string& nome, int idade, int largura = 1280, int altura = 720) {
        // Four bytes a pixel, all 200, so a 1280 x 720 picture takes 3,686,400 bytes.
        const ImagePixels foto{largura, altura,
                               std::vector<std::uint8_t>(static_cast<std::size_t>(largura * altura) * 4, 200)};
        ASSERT_TRUE(foto.savePng(pasta() / nome));
        // The age is set by hand because files written moments apart would give no dependable
        // newest-first order.
        std::filesystem::last_write_time(pasta() / nome,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::seconds(idade));
    }
    void abreGaleria() {
        abre("Galeria");
        ASSERT_TRUE(player().advanceUntil([this] { return galeria().listaPronta(); }, 5));
    }
    Galeria& galeria() { return *object("Controle").getComponent<Galeria>(); }
    std::vector<std::string> miniaturas() {
        std::vector<std::string> nomes;
        for (SceneObject* o : object(lista).children()) {
            // An object queued for destruction can still be among the children, so it is left out
            // of the count.
            if (!o->isDestroyQueued()) {
                nomes.push_back(o->name());
            }
        }
        return nomes;
    }
    // Works by file name because each thumbnail object is named after its file.
    void amplia(const std::string& nome) { player().tap(std::string(lista) + "/" + nome); }
};

TEST_F(GaleriaTest, AnEmptyFolderGivesAnEmptyGallery) {
    abreGaleria();
    EXPECT_TRUE(galeria().listaImagens.empty());
    EXPECT_TRUE(miniaturas().empty());
    EXPECT_FALSE(object("CanvasGaleria/CanvasFotoAmpliada").activeSelf());
}

TEST_F(GaleriaTest, ListsEveryPictureNewestFirstSmallAndSkipsWhatIsNoPicture) {
    // Written oldest first (300, 100 and 10 seconds old), so the expected list is the reverse of
    // both the writing order and the name order.
    poeFoto("Pintura_1-1-2026-1200.png", 300);
    poeFoto("qualquer.png", 100);
    poeFoto("Selfie_2-1-2026-1200.png", 10, 1920, 1080);
    // Two entries match *.png without being pictures: a text file, which has to be logged and
    // skipped, and a folder.
    std::ofstream(pasta() / "quebrada.png") << "not a png";
    std::filesystem::create_directory(pasta() / "pasta.png");
    Log::setEchoLevel(LogLevel::Error);
    abreGaleria();
    EXPECT_EQ(miniaturas(),
              (std::vector<std::string>{"Selfie_2-1-2026-1200.png", "qualquer.png", "Pintura_1-1-2026-1200.png"}));
    EXPECT_EQ(galeria().listaImagens, miniaturas());
    EXPECT_TRUE(Log::contains("quebrada.png is not a picture"));
    const auto* miniatura = object(std::string(lista) + "/Selfie_2-1-2026-1200.png").getComponentInChildren<RawImage>();
    ASSERT_TRUE(miniatura != nullptr && miniatura->texture);
    EXPECT_EQ(miniatura->texture->width(), Galeria::ladoMiniatura);
    // The 16:9 shape is kept: 1920 x 1080 scaled to a height of 144 is 256 wide.
    EXPECT_EQ(miniatura->texture->height(), 144);
}

TEST_F(GaleriaTest, NoKeepsTheEnlargedViewYesRemovesExactlyThatFileAndItsThumbnail) {
    poeFoto("a.png", 30);
    poeFoto("b.png", 20);
    poeFoto("c.png", 10);
    abreGaleria();
    amplia("b.png");
    EXPECT_TRUE(object(ampliada).activeSelf());
    // This pointer is read again after the deletion, so the view's object has to outlive its
    // closing; just the texture is dropped.
    const auto* grande = object(std::string(ampliada) + "Moldura/ImgFoto").getComponent<RawImage>();
    ASSERT_TRUE(grande->texture);
    EXPECT_EQ(grande->texture->width(), 1280) << "the enlarged view shows the full picture";

    player().tap(std::string(ampliada) + "BtnDeletar");
    EXPECT_TRUE(object("CanvasGaleria/CanvasPergunta").activeSelf());
    EXPECT_EQ(galeria().CampoMensagem->text, InfosControle::MsgDeletarFoto);
    player().tap("CanvasGaleria/CanvasPergunta/Painel/BtnNao");
    EXPECT_FALSE(object("CanvasGaleria/CanvasPergunta").activeSelf());
    EXPECT_TRUE(object(ampliada).activeSelf());
    // Answering no leaves all three files in place and returns to the enlarged picture.
    EXPECT_EQ(fotos().size(), 3U);

    player().tap(std::string(ampliada) + "BtnDeletar");
    player().tap("CanvasGaleria/CanvasPergunta/Painel/BtnSim");
    player().frames(1);
    EXPECT_FALSE(object(ampliada).activeSelf());
    EXPECT_FALSE(grande->texture) << "the full picture is let go with the enlarged view";
    // The folder gives a before c, while the gallery below gives c before a, because c is 10
    // seconds old and a is 30.
    EXPECT_EQ(fotos(), (std::vector<std::string>{"a.png", "c.png"}));
    EXPECT_EQ(miniaturas(), (std::vector<std::string>{"c.png", "a.png"}));
    // Nothing is enlarged any more: a second "yes" deletes nothing.
    Log::setEchoLevel(LogLevel::Error);
    // The handler is called directly, as the question box is closed and has no button to tap.
    galeria().Pergunta(true);
    EXPECT_EQ(fotos().size(), 2U);
}

TEST_F(GaleriaTest, SharesTheEnlargedPictureByItsAbsolutePathAsAPng) {
    poeFoto("Selfie_1-1-2026-1200.png", 10);
    abreGaleria();
    // The cast works only while the test engine provides the recording service; the assertion
    // stops the test before a null pointer is used.
    auto* partilha = dynamic_cast<RecordingFileSharing*>(&engine().service<FileSharing>());
    ASSERT_NE(partilha, nullptr);
    amplia("Selfie_1-1-2026-1200.png");
    player().tap(std::string(ampliada) + "BtnCompartilhar");
    // The share does not have to be recorded on the tap itself, but it must be there within these
    // 1.5 seconds, and once.
    player().advance(1.5);
    ASSERT_EQ(partilha->shared.size(), 1U);
    EXPECT_TRUE(partilha->shared[0].file.is_absolute());
    EXPECT_EQ(partilha->shared[0].file, std::filesystem::absolute(pasta() / "Selfie_1-1-2026-1200.png"));
    EXPECT_EQ(partilha->shared[0].mimeType, "image/png");
    EXPECT_TRUE(Log::contains("caminho " + partilha->shared[0].file.string()));
}

} // namespace
} // namespace lumora::app::testing
