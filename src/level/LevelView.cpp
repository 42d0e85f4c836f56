/*
 * Creation adds a text component if the object has none, so that enabling has a label to write to.
 */
#include "level/LevelView.h"

#include "platform/core/scene_object.h"
#include "save/GameSaver.h"

void LevelView::OnCreate() {
    text = sceneObject().GetComponent<platform::Text>();
    if (!text)
        text = sceneObject().AddComponent<platform::Text>();
}

void LevelView::OnEnable() {
    if (auto* t = text.get())
        t->SetText("Level " + std::to_string(GameSaver::Save()->CurrLevelView));
}
