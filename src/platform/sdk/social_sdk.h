// Social-network SDK front end: initialisation with optional callbacks. Recorded as service
// "social".
#pragma once

#include <functional>

namespace platform {

class SocialSdk {
  public:
    using InitCallback = std::function<void()>;
    using HideCallback = std::function<void(bool isGameShown)>;
    /// Initialises; each callback may be empty. `authResponse` empty means none.
    static void Init(InitCallback onInitComplete = nullptr, HideCallback onHideGame = nullptr,
                     const char* authResponse = nullptr);
};

}  // namespace platform
