#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

namespace lumora::app {

class GameManager;

// Relays the painting screen's buttons and the drawing area's pointer events to the drawing
// manager, and runs the trash's confirmation dialog.
class UIEvents : public Component {
public:
    // Has a ConfirmDialog; its buttons are named "YesButton" and "NoButton".
    Handle<SceneObject> TrashConfirmDialog;

    void ToolClickEvent(SceneObject* tool);
    void ToolContentClickEvent(SceneObject* entry);
    void ThicknessSizeEvent(SceneObject* width);
    void ShowTrashConfirmDialog();
    void TrashConfirmDialogEvent(SceneObject* button);
    void EnableGameManager();
    void DisableGameManager();
    void OnDrawAreaClickDown();
    void OnDrawAreaClickUp();
    void ChangeCursorToArrow();
    void ChangeCursorToCurrentSprite();
    void Desfazer();
    void Refazer();

    static void describe(TypeTable<UIEvents>& t) {
        t.field("TrashConfirmDialog", &UIEvents::TrashConfirmDialog)
            .call("ToolClickEvent", &UIEvents::ToolClickEvent)
            .call("ToolContentClickEvent", &UIEvents::ToolContentClickEvent)
            .call("ThicknessSizeEvent", &UIEvents::ThicknessSizeEvent)
            .call("ShowTrashConfirmDialog", &UIEvents::ShowTrashConfirmDialog)
            .call("TrashConfirmDialogEvent", &UIEvents::TrashConfirmDialogEvent)
            .call("EnableGameManager", &UIEvents::EnableGameManager)
            .call("DisableGameManager", &UIEvents::DisableGameManager)
            .call("OnDrawAreaClickDown", &UIEvents::OnDrawAreaClickDown)
            .call("OnDrawAreaClickUp", &UIEvents::OnDrawAreaClickUp)
            .call("ChangeCursorToArrow", &UIEvents::ChangeCursorToArrow)
            .call("ChangeCursorToCurrentSprite", &UIEvents::ChangeCursorToCurrentSprite)
            .call("Desfazer", &UIEvents::Desfazer)
            .call("Refazer", &UIEvents::Refazer);
    }

private:
    GameManager* gameManager() const;
    // The pointer is over the drawing area (between its enter and leave).
    bool sobreArea_ = false;
};

} // namespace lumora::app
