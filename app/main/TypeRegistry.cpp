/*
 * Fills the global component registry with the engine's types and the app's own. The engine's
 * types come in groups, through register functions that are handed the same registry, while the
 * app classes are added one by one, each under a string equal to its C++ name. Nothing here checks
 * that the list is complete: a class left out still compiles and is simply not added.
 */
#include "app/main/App.h"

#include "app/anim/AnimaCanvas.h"
#include "app/anim/Animacoes.h"
#include "app/anim/AnimacoesPixel.h"
#include "app/anim/AnimacoesSprite.h"
#include "app/anim/MBRTween.h"
#include "app/ar/DragDrop3D.h"
#include "app/ar/EditorPoints.h"
#include "app/ar/GameRAClick.h"
#include "app/ar/InteracaoObjt.h"
#include "app/ar/MoverObjeto.h"
#include "app/ar/MovimentacaoRA.h"
#include "app/ar/JogosRA.h"
#include "app/ar/JogosRA_VerificaObj.h"
#include "app/ar/MenuRA.h"
#include "app/ar/UteisRecompensa.h"
#include "app/lessons/AnimacoesTitulo.h"
#include "app/lessons/BotoesDidaticos.h"
#include "app/lessons/InteracaoNumeroDidatico.h"
#include "app/lessons/MenuDidaticos.h"
#include "app/lessons/Score.h"
#include "app/lessons/UteisDidaticos.h"
#include "app/lessons/ajustaCanvas.h"
#include "app/lessons/escalaParaTela.h"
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
#include "app/lessons/posicionaBrandoPeloRatio.h"
#include "app/painting/ConfirmDialog.h"
#include "app/painting/GameManager.h"
#include "app/painting/ItemparaPintar.h"
#include "app/painting/Line.h"
#include "app/painting/Logo.h"
#include "app/painting/PaintLine.h"
#include "app/painting/Pixel.h"
#include "app/painting/ThicknessSize.h"
#include "app/painting/ToolContent.h"
#include "app/painting/ToolPaint.h"
#include "app/painting/UIEvents.h"
#include "app/painting/habilitaImgPintura.h"
#include "app/painting/pinta.h"
#include "app/painting/PixelData.h"
#include "app/photos/Album.h"
#include "app/photos/ArrastaFiltro.h"
#include "app/photos/Galeria.h"
#include "app/photos/Selfie.h"
#include "app/progress/PainelResponsaveis.h"
#include "app/progress/PortaoResponsaveis.h"
#include "app/shell/Abertura.h"
#include "app/shell/CliqueChamaCena.h"
#include "app/shell/Loading.h"
#include "app/shell/LoadingDidatico.h"
#include "app/shell/MenuPrincipal.h"
#include "app/shell/Som.h"
#include "app/shell/voltarMenu.h"
#include "engine/animation/InstallAnimation.h"
#include "engine/audio/InstallAudio.h"
#include "engine/camera/InstallCamera.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/render/InstallWorld.h"
#include "engine/tracking/InstallTracking.h"
#include "engine/ui/InstallUi.h"

namespace lumora::app {

// The types are added when this is called, in the order written, and not by static initialisers.
// It therefore has to run before a lookup by name can find what it adds.
void registerAllTypes() {
    // The reference matters: the calls below must change the global registry itself, while a plain
    // auto would ask for a local copy that is lost on return.
    auto& registry = ComponentRegistry::global();
    // Each of these calls adds a group, so one line here can stand for several types, unlike the
    // single classes listed by name below.
    registerUiTypes(registry);
    registerPhysicsTypes(registry);
    registerWorldTypes(registry);
    registerAnimationTypes(registry);
    registerCameraTypes(registry);
    registerTrackingTypes(registry);
    // Class and string are separate arguments: the compiler checks the class but not the string.
    // Renaming a class leaves its old string in place, and a slip in the string still compiles.
    // The same word is also the default startScene in AppOptions, where it names a scene, so
    // changing one does not change the other.
    registry.add<Abertura>("Abertura");
    registry.add<Loading>("Loading");
    registry.add<LoadingDidatico>("LoadingDidatico");
    registry.add<MenuPrincipal>("MenuPrincipal");
    registry.add<Som>("Som");
    // Some class names begin with a small letter; the strings repeat the C++ spelling exactly.
    registry.add<voltarMenu>("voltarMenu");
    registry.add<PortaoResponsaveis>("PortaoResponsaveis");
    registry.add<PainelResponsaveis>("PainelResponsaveis");
    registry.add<CliqueChamaCena>("CliqueChamaCena");
    registry.add<Animacoes>("Animacoes");
    registry.add<AnimacoesPixel>("AnimacoesPixel");
    registry.add<MBRTween>("MBRTween");
    registry.add<AnimaCanvas>("AnimaCanvas");
    registry.add<AnimacoesSprite>("AnimacoesSprite");
    // The one engine group that is added among the app classes instead of with the others above.
    registerAudioTypes(registry);
    registry.add<MenuDidaticos>("MenuDidaticos");
    registry.add<InteracaoNumeroDidatico>("InteracaoNumeroDidatico");
    registry.add<UteisDidaticos>("UteisDidaticos");
    registry.add<Score>("Score");
    registry.add<BotoesDidaticos>("BotoesDidaticos");
    registry.add<AnimacoesTitulo>("AnimacoesTitulo");
    registry.add<ajustaCanvas>("ajustaCanvas");
    registry.add<escalaParaTela>("escalaParaTela");
    registry.add<posicionaBrandoPeloRatio>("posicionaBrandoPeloRatio");
    registry.add<ArrastarSoltar>("ArrastarSoltar");
    registry.add<Marlin_Game1>("Marlin_Game1");
    registry.add<Marlin_Game2>("Marlin_Game2");
    registry.add<Marlin_Game3>("Marlin_Game3");
    registry.add<Marlin_Game4>("Marlin_Game4");
    registry.add<Marlin_Game5>("Marlin_Game5");
    registry.add<Marlin_Game6>("Marlin_Game6");
    registry.add<Marlin_Game7>("Marlin_Game7");
    registry.add<Marlin_Game8>("Marlin_Game8");
    registry.add<Marlin_Game9>("Marlin_Game9");
    // A class of its own beside Marlin_Game9, with its own entry; adding one does not add the
    // other.
    registry.add<Marlin_Game9_DescerObjeto>("Marlin_Game9_DescerObjeto");
    registry.add<JogosRA>("JogosRA");
    registry.add<JogosRA_VerificaObj>("JogosRA_VerificaObj");
    registry.add<DragDrop3D>("DragDrop3D");
    registry.add<EditorPoints>("EditorPoints");
    registry.add<MovimentacaoRA>("MovimentacaoRA");
    registry.add<MoverObjeto>("MoverObjeto");
    registry.add<UteisRecompensa>("UteisRecompensa");
    registry.add<MenuRA>("MenuRA");
    registry.add<GameRAClick>("GameRAClick");
    registry.add<InteracaoObjt>("InteracaoObjt");
    // Stands apart from the run Marlin_Game1 to Marlin_Game9 above, so look here before adding it
    // there a second time.
    registry.add<Marlin_Game10>("Marlin_Game10");
    registry.add<PixelData>("PixelData");
    registry.add<Pixel>("Pixel");
    registry.add<habilitaImgPintura>("habilitaImgPintura");
    registry.add<ItemparaPintar>("ItemparaPintar");
    registry.add<pinta>("pinta");
    registry.add<GameManager>("GameManager");
    registry.add<ToolPaint>("ToolPaint");
    registry.add<ToolContent>("ToolContent");
    registry.add<ThicknessSize>("ThicknessSize");
    // Short names like this one are resolved from inside lumora::app, so a class declared there
    // hides one of the same name in an outer namespace.
    registry.add<Line>("Line");
    registry.add<PaintLine>("PaintLine");
    registry.add<UIEvents>("UIEvents");
    registry.add<ConfirmDialog>("ConfirmDialog");
    registry.add<Logo>("Logo");
    registry.add<Selfie>("Selfie");
    registry.add<ArrastaFiltro>("ArrastaFiltro");
    registry.add<Galeria>("Galeria");
    // A further app class needs both its header among the includes and a line in this function.
    registry.add<Album>("Album");
}

} // namespace lumora::app
