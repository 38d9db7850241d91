/*
 * Relays the scene's callbacks to the GameManager, looked up in the scene at each call, and gates
 * drawing through two of its static flags. Entering the drawing area allows drawing and leaving it
 * forbids it, except while a press that began on the area is still held; the release then settles
 * the matter. The member sobreArea_ remembers where the pointer is, so that both the release and
 * the closing of the trash dialog can set the gate from it.
 */
#include "app/painting/UIEvents.h"

#include "app/painting/ConfirmDialog.h"
#include "app/painting/GameManager.h"
#include "app/painting/ThicknessSize.h"
#include "app/painting/ToolPaint.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace lumora::app {

GameManager* UIEvents::gameManager() const { return scene()->findComponent<GameManager>(); }

void UIEvents::ToolClickEvent(SceneObject* tool) {
    if (GameManager* gm = gameManager(); gm != nullptr && tool != nullptr) {
        gm->ToolClickEvent(tool->getComponent<ToolPaint>());
    }
}

void UIEvents::ToolContentClickEvent(SceneObject* entry) {
    if (GameManager* gm = gameManager()) {
        gm->ToolContentClickEvent(entry);
    }
}

void UIEvents::ThicknessSizeEvent(SceneObject* width) {
    if (GameManager* gm = gameManager(); gm != nullptr && width != nullptr) {
        gm->ThicknessSizeEvent(width->getComponent<ThicknessSize>());
    }
}

void UIEvents::ShowTrashConfirmDialog() {
    // Counts as leaving the area and comes before the handle check, so sobreArea_ becomes false
    // even when no dialog is set.
    DisableGameManager();
    SceneObject* dialogo = TrashConfirmDialog.get();
    if (dialogo == nullptr) {
        return;
    }
    dialogo->setActive(true);
    if (auto* confirma = dialogo->getComponent<ConfirmDialog>()) {
        confirma->Show();
    }
}

void UIEvents::TrashConfirmDialogEvent(SceneObject* button) {
    if (button == nullptr) {
        return;
    }
    // The answer is read from the object's name. Any other name erases nothing but still closes
    // the dialog.
    if (button->name() == "YesButton") {
        Log::info("Trash Confirm Dialog : Yes button clicked");
        if (GameManager* gm = gameManager()) {
            gm->ApagaDesenho();
        }
    } else if (button->name() == "NoButton") {
        Log::info("Trash Confirm Dialog : No button clicked");
    }
    SceneObject* dialogo = TrashConfirmDialog.get();
    if (dialogo == nullptr) {
        return;
    }
    if (auto* confirma = dialogo->getComponent<ConfirmDialog>()) {
        confirma->Hide();
    }
    // Drawing comes back on where the pointer is over the drawing area; the press that closed the
    // dialog was not, and the next one on a tool must not draw under the tool bar.
    GameManager::interactable = sobreArea_;
    dialogo->setActive(false);
}

void UIEvents::EnableGameManager() {
    sobreArea_ = true;
    GameManager::interactable = true;
}

void UIEvents::DisableGameManager() {
    sobreArea_ = false;
    // A stroke dragged off the area goes on: press inside, leave, and interactable stays true
    // until OnDrawAreaClickUp finds sobreArea_ false and clears it.
    if (!GameManager::clickDownOnDrawArea) {
        GameManager::interactable = false;
    }
}

void UIEvents::OnDrawAreaClickDown() { GameManager::clickDownOnDrawArea = true; }

void UIEvents::OnDrawAreaClickUp() {
    GameManager::clickDownOnDrawArea = false;
    // A stroke that ended off the area must not leave drawing on for the next press on a tool.
    if (!sobreArea_) {
        GameManager::interactable = false;
    }
}

void UIEvents::ChangeCursorToArrow() {
    if (GameManager* gm = gameManager()) {
        gm->ChangeCursorToArrow();
    }
}

void UIEvents::ChangeCursorToCurrentSprite() {
    if (GameManager* gm = gameManager()) {
        gm->ChangeCursorToCurrentSprite();
    }
}

void UIEvents::Desfazer() {
    if (GameManager* gm = gameManager()) {
        gm->Desfazer();
    }
}

void UIEvents::Refazer() {
    if (GameManager* gm = gameManager()) {
        gm->Refazer();
    }
}

} // namespace lumora::app
