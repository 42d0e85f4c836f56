/*
 * Reads PNG sprites and turns an unreadable one into an error message that names the object using
 * it. CheckSpritesOf walks an object tree, gathers the paths held by its shape renderers and UI
 * images, and hands each to CheckSprite. That one calls LoadSpriteImage the first time it meets a
 * path and keeps the verdict in the current engine's state.
 */
#include "platform/assets/sprites.h"

#include <map>

#include "platform/assets/asset_json.h"
#include "platform/core/engine.h"
#include "platform/core/printable.h"
#include "platform/image/png_codec.h"
#include "platform/render/shape_renderer.h"
#include "platform/ui/image.h"

namespace platform {

namespace {
/// The verdict on each sprite path checked so far: empty when it reads.
struct SpriteChecks {
    std::map<std::string, std::string> results;
};

bool CheckSprite(const std::string& path, std::string& error) {
    auto& results = Engine::Current().State<SpriteChecks>().results;
    auto it = results.find(path);
    if (it == results.end()) {
        Texture2D image;
        std::string why;
        // Only the message in `why` is kept; the decoded pixels go at the end of this block. A
        // failure is stored like a success, so a bad path gives the same error again without a
        // second read.
        LoadSpriteImage(path, image, why);
        it = results.emplace(path, why).first;
    }
    error = it->second;
    return error.empty();
}

template <class Fn>
void ForTree(SceneObject& o, Fn&& fn) {
    fn(o);
    for (Transform* c : o.transform().children())
        ForTree(c->sceneObject(), fn);
}
}  // namespace

bool LoadSpriteImage(const std::string& path, Texture2D& image, std::string& error) {
    auto bytes = ReadAssetFile(path, kSpriteFileLimit, error);
    if (!bytes) {
        error = "sprite " + error;
        return false;
    }
    std::string why;
    if (!DecodePng(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), image, why)) {
        error = "sprite " + Quoted(path) + ": " + why;
        return false;
    }
    return true;
}

bool CheckSpritesOf(SceneObject& root, std::string& error) {
    bool ok = true;
    ForTree(root, [&](SceneObject& o) {
        // ForTree has no early exit, so after the first failure the remaining objects are visited
        // but skipped, which keeps `error` about that first one.
        if (!ok)
            return;
        std::vector<std::string> sprites;
        for (ShapeRenderer* r : o.GetComponents<ShapeRenderer>())
            sprites.push_back(r->sprite);
        for (Image* i : o.GetComponents<Image>())
            sprites.push_back(i->sprite());
        for (const std::string& s : sprites)
            if (ok && !s.empty() && !CheckSprite(s, error)) {
                error = "object " + Quoted(o.name()) + ": " + error;
                ok = false;
            }
    });
    return ok;
}

}  // namespace platform
