#include "economy/DancePreview.h"

#include <algorithm>
#include <cmath>

#include "economy/DanceItemView.h"
#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/screen.h"
#include "save/GameSaver.h"

platform::SceneObject* DancePreview::Character() const {
    platform::SceneObject* d = dancer.get();
    return d && d->activeInHierarchy() ? d : nullptr;
}

platform::Animator* DancePreview::Anim() const {
    platform::SceneObject* d = Character();
    return d ? d->GetComponent<platform::Animator>() : nullptr;
}

void DancePreview::OnEnable() {
    BringOut();
}

bool DancePreview::BringOut() {
    // A window made hidden is enabled for a moment while it is made, maybe before the scene's
    // camera: a missing camera is only a fault once the window is really shown (OnLateFrame).
    platform::Camera* cam = platform::Camera::main();
    if (!cam)
        return false;
    platform::SceneObject* d = dancer.get();
    if (!d) {
        if (broken)  // said once already
            return false;
        broken = true;
        // Under the camera, so it stays in the same place on screen wherever the camera goes.
        d = platform::Instantiate(character, &cam->transform());
        if (!d)
            return false;
        if (!d->GetComponent<platform::Animator>()) {
            platform::Log::Error("DancePreview '" + name() + "': the dancer " +
                                 character.Describe() + " has no Animator");
            d->engine().Destroy(d);
            return false;
        }
        dancer = d;
        broken = false;
    } else {
        if (d->transform().parent() != &cam->transform())
            d->transform().SetParent(&cam->transform(), false);
        d->SetActive(true);
    }
    Place();
    if (const SellableDance* chosen =
            container ? container->GetDance(GameSaver::Save()->ChoosenDance) : nullptr)
        Preview(*chosen);
    return true;
}

void DancePreview::OnDisable() {
    if (platform::SceneObject* d = dancer.get(); d && d->IsAlive())
        d->SetActive(false);
    previewed = -1;
}

void DancePreview::OnLateFrame() {
    if (!Character() && !BringOut()) {
        if (!warnedNoDancer)
            platform::Log::Warning("DancePreview '" + name() + "': no camera or no dancer " +
                                   character.Describe() + "; the preview shows nothing");
        warnedNoDancer = true;
        return;
    }
    Place();
}

void DancePreview::Preview(const SellableDance& dance) {
    platform::Animator* a = Anim();
    if (!a)
        return;
    previewed = dance.Id();
    a->SetInteger(DANCE_KEY, previewed);
    a->Play(DANCE_STATE);
    for (DanceItemView* row : sceneObject().GetComponentsInChildren<DanceItemView>())
        row->Refresh();
}

void DancePreview::Place() {
    platform::SceneObject* d = Character();
    const platform::RectTransform* r = area.get();
    const platform::Transform* parent = d ? d->transform().parent() : nullptr;
    const platform::Camera* cam =
        parent ? parent->sceneObject().GetComponent<platform::Camera>() : nullptr;
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    if (!cam || !r || w <= 0 || h <= 0)
        return;
    const platform::Rect px = r->ScreenRect();  // pixels, from the bottom left
    if (px.height < 1)
        return;
    // At distance z the view is 2 z tan(fov / 2) high: stand where the dancer's height spans
    // the area above its floor, in the middle across.
    const float room = std::clamp(footroom, 0.0f, 0.9f);
    const float tall = px.height * (1 - room), feet = px.y + px.height * room;
    const float t = std::tan(cam->fieldOfView * platform::kDeg2Rad * 0.5f);
    const float z = characterHeight * h / (2 * t * tall);
    const float x = ((px.x + px.width * 0.5f) / w * 2 - 1) * t * (w / h) * z;
    const float y = (feet / h * 2 - 1) * t * z;
    d->transform().SetLocalPosition({x, y, z});
    // Facing the camera (the hamster looks along its +z), a little turned and leaning in.
    d->transform().SetLocalRotation(platform::Quat::Euler(tilt, 180 + turn, 0));
}
