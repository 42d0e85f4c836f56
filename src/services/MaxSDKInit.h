// Starts the ad mediation SDK when created.
#pragma once

#include "platform/core/component.h"
#include "platform/sdk/ad_mediation_sdk.h"

class MaxSDKInit : public platform::Component {
  public:
    bool ReceivesFrameHooks() const override { return false; }

  protected:
    void OnCreate() override;

  private:
    /// The one handler of the SDK's initialised event, shared by every instance. The game
    /// needs nothing from the configuration.
    static void OnSdkInitialized(const platform::AdSdkConfiguration&) {}
};
