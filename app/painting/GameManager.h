#pragma once

#include "app/painting/HistoricoDesenho.h"
#include "app/painting/ThicknessSize.h"
#include "app/painting/ToolContent.h"
#include "app/painting/ToolPaint.h"
#include "engine/core/Component.h"
#include "engine/core/Vec3.h"
#include "engine/data/Template.h"
#include "engine/data/TypeTable.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lumora::app {

class Line;

// The drawing manager of the painting screen: the selected tool, palette entry and width, the
// cursor that follows the pointer, strokes drawn while the pointer is held on the drawing area
// and stamps dropped where it is pressed, all kept under drawContents with rising drawing orders.
// Every stroke, stamp and clear can be undone and redone.
class GameManager : public Component {
public:
    // Set by the scene.
    Handle<RawImage> Pai;
    std::shared_ptr<Texture> Transparente;
    // A SpriteRenderer with a child "Shadow" that has one too.
    Handle<SceneObject> cursor;
    std::shared_ptr<Template> linePrefab;
    std::shared_ptr<Template> stampPrefab;
    Handle<SceneObject> drawContents;
    // The palette container, with a GridLayoutGroup.
    Handle<SceneObject> toolContentsParent;
    std::shared_ptr<Texture> arrowSprite;
    Handle<ToolPaint> currentTool;
    Handle<ThicknessSize> currentThickness;
    std::vector<Handle<Image>> thicknessSizeImages;

    // State.
    std::int32_t currentSortingOrder = 0;
    Handle<Line> currentLine;
    Vec3 cursorDefaultSize{1, 1, 1};
    Vec3 cursorClickSize{1, 1, 1};
    std::shared_ptr<Texture> currentCursorSprite;
    std::vector<Handle<ToolPaint>> tools;
    Handle<ToolContent> currentToolContent;

    // Drawing allowed: the pointer is over the drawing area.
    static inline bool interactable = false;
    // A press began on the drawing area and has not ended.
    static inline bool clickDownOnDrawArea = false;

    void onStart() override;
    void onFrame() override;

    // Removes every stroke and stamp for good and resets the picture (a new picture is chosen).
    void CleanScreen();
    // The trash: clears the drawing as CleanScreen does, as a step that can be undone.
    void ApagaDesenho();
    void Desfazer();
    void Refazer();

    void ChangeCursorToArrow();
    void ChangeCursorToCurrentSprite();
    void SetCursorSprite(const std::shared_ptr<Texture>& sprite);
    void ShowToolContents(ToolPaint* tool);
    void HideToolContents(ToolPaint* tool);
    void ChangeThicknessSizeColor();

    void ToolClickEvent(ToolPaint* tool);
    void ToolContentClickEvent(SceneObject* entry);
    void ThicknessSizeEvent(ThicknessSize* width);

    const HistoricoDesenho& historico() const { return historico_; }

    static void describe(TypeTable<GameManager>& t) {
        t.field("Pai", &GameManager::Pai)
            .field("Transparente", &GameManager::Transparente)
            .field("cursor", &GameManager::cursor)
            .field("linePrefab", &GameManager::linePrefab)
            .field("stampPrefab", &GameManager::stampPrefab)
            .field("drawContents", &GameManager::drawContents)
            .field("toolContentsParent", &GameManager::toolContentsParent)
            .field("arrowSprite", &GameManager::arrowSprite)
            .field("currentTool", &GameManager::currentTool)
            .field("currentThickness", &GameManager::currentThickness)
            .field("thicknessSizeImages", &GameManager::thicknessSizeImages)
            .call("CleanScreen", &GameManager::CleanScreen)
            .call("ApagaDesenho", &GameManager::ApagaDesenho)
            .call("Desfazer", &GameManager::Desfazer)
            .call("Refazer", &GameManager::Refazer);
    }

private:
    void InstantiateToolsContents();
    void ShowCurrentToolContents();
    void LineFeature(bool pressed, bool released, Vec3 point);
    void StampFeature(bool pressed, bool released, Vec3 point);
    void terminaTraco();
    void mostraIcones(std::size_t indice);
    // The pointer as a world point with z = 0 (the origin without a camera).
    Vec3 pontoDoPonteiro() const;
    void setCursorScale(Vec3 scale);

    HistoricoDesenho historico_;
};

} // namespace lumora::app
