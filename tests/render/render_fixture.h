// Rendering tests draw into an offscreen framebuffer (EGL surfaceless, or a hidden window on
// the virtual X server) with Mesa's software GL, then read regions' statistics of the pixels.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/frame_view.h"
#include "platform/image/texture2d.h"
#include "platform/render/frame_builder.h"
#include "platform/render/gl/gl_context.h"
#include "platform/render/gl/scene_renderer.h"
#include "platform/ui/screen.h"
#include "support/engine_fixture.h"

namespace testing_support {

/// Mean colour of a region, 0..255 per channel.
struct RegionStats {
    double r = 0, g = 0, b = 0;
    double Luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

/// Mean of the pixels in [x0, x1) × [y0, y1), rows counted from the top.
inline RegionStats Mean(const platform::Texture2D& t, int x0, int y0, int x1, int y1) {
    RegionStats s;
    x0 = std::clamp(x0, 0, t.width);
    x1 = std::clamp(x1, 0, t.width);
    y0 = std::clamp(y0, 0, t.height);
    y1 = std::clamp(y1, 0, t.height);
    double n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
            s.r += p[0];
            s.g += p[1];
            s.b += p[2];
            ++n;
        }
    if (n > 0) {
        s.r /= n;
        s.g /= n;
        s.b /= n;
    }
    return s;
}

class RenderFixture : public EngineFixture {
  protected:
    static constexpr int kWidth = 270, kHeight = 480;

    void SetUp() override {
        EngineFixture::SetUp();
        platform::Screen::SetResolution(kWidth, kHeight);
        std::string error;
        context_ = platform::render::GlContext::OpenOffscreen(kWidth, kHeight, error);
        ASSERT_NE(context_, nullptr) << error;
        context_->MakeCurrent();
        renderer_ = std::make_unique<platform::render::SceneRenderer>();
        std::string warning;
        ASSERT_TRUE(renderer_->Init(error, warning)) << error;
        ASSERT_TRUE(warning.empty()) << warning;
    }
    void TearDown() override {
        renderer_.reset();
        context_.reset();
        EngineFixture::TearDown();
    }
    /// The engine's frame as the program builds it.
    platform::render::FrameDrawList Frame() {
        return platform::render::BuildFrame(engine(), kWidth, kHeight, app::HamsterFocus(engine()));
    }
    /// Draws the engine as it stands and reads the pixels back.
    platform::Texture2D Draw() {
        context_->MakeCurrent();
        renderer_->Draw(Frame());
        return renderer_->ReadPixels(kWidth, kHeight);
    }

    std::unique_ptr<platform::render::GlContext> context_;
    std::unique_ptr<platform::render::SceneRenderer> renderer_;
};

}  // namespace testing_support
