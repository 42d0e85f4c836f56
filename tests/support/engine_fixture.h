// A fresh engine per test, with the log, app settings and random seed reset, and a fresh
// persistent data directory, so no test reads or writes the user's own saves.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "support/temp_dir.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::App::Reset();
        platform::App::SetPersistentDataPath(dataDir_.path());
        platform::Prefs::Reload();
        platform::Log::Clear();
        platform::Random::InitState(1);
        engine_ = std::make_unique<platform::Engine>();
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
