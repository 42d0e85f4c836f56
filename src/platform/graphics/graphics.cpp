#include "platform/graphics/graphics.h"

#include <atomic>

namespace platform::graphics {

namespace {
std::atomic<Provider> gProvider{nullptr};
}  // namespace

void SetProvider(Provider provider) {
    gProvider.store(provider);
}

const Backend* GetBackend(std::string& error) {
    Provider provider = gProvider.load();
    if (!provider) {
        error = "this program is built without graphics";
        return nullptr;
    }
    return provider(error);
}

}  // namespace platform::graphics
