// Build configuration of the outside services: the attribution app tokens and the ad
// mediation SDK key. Shipped as a data asset so that the values live outside the code.
#pragma once

#include <memory>
#include <string>

struct ServiceSettings {
    static constexpr const char* kPath = "config/services.json";

    /// 12 lowercase letters and digits.
    std::string attributionAppTokenAndroid;
    /// Empty: the iOS build has no token.
    std::string attributionAppTokenIos;
    /// 86 letters, digits and hyphens.
    std::string adSdkKey;

    template <class V>
    void Reflect(V& v) {
        v("attributionAppTokenAndroid", attributionAppTokenAndroid);
        v("attributionAppTokenIos", attributionAppTokenIos);
        v("adSdkKey", adSdkKey);
    }

    /// The shipped settings, or null (with the error logged, naming the file and the field).
    static std::shared_ptr<const ServiceSettings> Load();
};
