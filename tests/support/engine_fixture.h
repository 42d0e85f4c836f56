// A fresh engine per test, with a fresh persistent data directory, so no test reads or writes
// the user's own saves. Everything else (log, settings, clock, random seed, caches, listeners)
// starts clean because it belongs to the new engine.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "support/temp_dir.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = std::make_unique<platform::Engine>();
        platform::App::SetPersistentDataPath(dataDir_.path());
    }
    void TearDown() override { engine_.reset(); }
    platform::Engine& engine() { return *engine_; }
    /// Runs `n` frames of 1/60 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->Frame(1.0f / 60.0f);
    }

    TempDir dataDir_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace testing_support
