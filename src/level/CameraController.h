// The follow-camera controller of a level: moves a camera target after the hamster (behind it
// at a fixed x and a marker's height, or on it from the side and at the finish), points every
// virtual camera at that target when a marker switches the follow type, and stops the target
// when the level is lost.
#pragma once

#include <vector>

#include "level/CameraFollowType.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

class CameraTypeHolder;

/// One virtual camera with the follow type it serves.
struct FollowCamera {
    CameraFollowType Type = CameraFollowType::Behind;
    platform::Ref<platform::VirtualCamera> Camera;

    template <class V>
    void Reflect(V& v) {
        v("Type", Type);
        v("Camera", Camera);
    }
};

class CameraController : public platform::Component {
  public:
    /// The player character's transform.
    platform::Transform* Player() const { return player.get(); }
    void SetPlayer(platform::Transform* t) { player = t; }

    /// Switches to the marker's follow type (the player's TileTrigger calls it).
    void SetCamera(const CameraTypeHolder& holder);

    /// The camera target (null before the first frame).
    platform::Transform* Target() const { return target.get(); }
    CameraFollowType LastType() const { return lastType; }

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

    template <class V>
    void Reflect(V& v) {
        v("player", player);
        v("diffY", diffY);
        v("cameras", cameras);
    }

  private:
    void OnGameOver();

    platform::Ref<platform::Transform> player;
    float diffY = 3;
    std::vector<FollowCamera> cameras;
    CameraFollowType lastType = CameraFollowType::Behind;
    platform::Ref<platform::Transform> target;
    float defaultX = 0;
    float newY = 0;
    bool isDead = false;
};

/// Keeps its object at the offset it had from the main camera at creation.
class CameraFollower : public platform::Component {
  public:
    void OnCreate() override;
    void OnFrame() override;

    template <class V>
    void Reflect(V& v) {
        v("followPosition", followPosition);
    }

  private:
    bool followPosition = true;
    platform::Ref<platform::Transform> cam;
    platform::Vec3 offsetPosition{};
};

/// Turns its object to the main camera's rotation after every frame.
class AlwaysLookAtCamera : public platform::Component {
  public:
    void OnFirstFrame() override;
    void OnLateFrame() override;

  private:
    platform::Ref<platform::Transform> cam;
};
