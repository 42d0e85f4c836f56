// A marker on the track: passing it switches the follow camera to its type.
#pragma once

#include "level/CameraFollowType.h"
#include "platform/core/component.h"

class CameraTypeHolder : public platform::Component {
  public:
    CameraFollowType CameraType() const { return cameraType; }
    void SetCameraType(CameraFollowType t) { cameraType = t; }

    bool ReceivesFrameHooks() const override { return false; }
    template <class V>
    void Reflect(V& v) {
        v("cameraType", cameraType);
    }

  private:
    CameraFollowType cameraType = CameraFollowType::Behind;
};
