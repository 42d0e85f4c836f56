/*
 * Starts the GL renderer before the font, so a GL failure stops Init, while a failed font load
 * only makes Draw pass null for it.
 */
#include "platform/render/gl/scene_renderer.h"

namespace platform::render {

bool SceneRenderer::Init(std::string& error, std::string& warning, const std::string& fontPath) {
    if (!gl_.Init(error))
        return false;
    std::string fontError;
    if (!font_.Load(fontPath, fontError))
        warning = fontError + "; text is not drawn";
    return true;
}

void SceneRenderer::Draw(const FrameDrawList& frame) {
    gl_.Render(frame, font_.loaded() ? &font_ : nullptr);
}

}  // namespace platform::render
