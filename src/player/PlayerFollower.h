// Keeps its object on the hamster's position, every frame; rotation and scale stay its own.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/di/container.h"

class CameraController;

class PlayerFollower : public platform::Component {
  public:
    platform::Ref<CameraController> controller;

    void OnFrame() override;
    void InjectFields(platform::Injector& injector) override;
};
