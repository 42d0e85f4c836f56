// Attribution SDK front end: configuration, session callback parameters and start. Recorded as
// service "attribution".
#pragma once

#include <string>

#include "platform/core/component.h"

namespace platform {

enum class AttributionEnvironment { Sandbox = 0, Production = 1 };
enum class AttributionLogLevel {
    Verbose = 1,
    Debug = 2,
    Info = 3,
    Warn = 4,
    Error = 5,
    Assert = 6,
    Suppress = 7
};

struct AttributionConfig {
    AttributionConfig(std::string appToken_, AttributionEnvironment environment_,
                      bool allowSuppressLogLevel_)
        : appToken(std::move(appToken_)),
          environment(environment_),
          allowSuppressLogLevel(allowSuppressLogLevel_) {}
    std::string appToken;
    AttributionEnvironment environment;
    bool allowSuppressLogLevel;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    bool sendInBackground = false;
    void SetLogLevel(AttributionLogLevel level) { logLevel = level; }
    void SetSendInBackground(bool on) { sendInBackground = on; }
};

/// The SDK's own scene component; it must exist in the scene for the SDK to run.
class AttributionSdkComponent : public Component {
  public:
    bool ReceivesFrameHooks() const override { return false; }
};

class AttributionSdk {
  public:
    static void AddSessionCallbackParameter(const std::string& key, const std::string& value);
    static void Start(const AttributionConfig& config);
};

}  // namespace platform
