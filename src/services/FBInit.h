// Starts the social-network SDK when created.
#pragma once

#include "platform/core/component.h"

class FBInit : public platform::Component {
  protected:
    void OnCreate() override;
};
