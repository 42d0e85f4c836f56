// A fresh data directory and a fresh save package per test; helpers to read and write files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/assets/resources.h"
#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "save/GameSaver/GameSaverBase.h"
#include "save/GameSaver/JsonSaver.h"
#include "save/GameSaver/SaveFiles.h"
#include "support/temp_dir.h"

namespace save_test {

/// The record a first run writes, and a later one with progress, byte for byte.
inline const std::string kFirstRun =
    R"({"TutorialCompleted":false,"CurrLevelIndex":0,"CurrLevelView":1,"ChoosenDance":0,)"
    R"("CurrencyDatas":[],"SellableDatas":[]})";
inline const std::string kLater =
    R"({"TutorialCompleted":true,"CurrLevelIndex":4,"CurrLevelView":5,"ChoosenDance":2,)"
    R"("CurrencyDatas":[{"Type":0,"Value":37}],"SellableDatas":[{"Id":2,"Have":true}]})";

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class SaveFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = std::make_unique<platform::Engine>();
        platform::App::SetPersistentDataPath(data_.path() / "data");
    }
    void TearDown() override { engine_.reset(); }

    /// Ships `json` as the settings resource, in an assets folder of this test's own.
    void ShipSettings(const std::string& json) {
        data_.Write("assets/resources/GameSaverSettings.json", json);
        platform::App::SetAssetsPath(data_.path() / "assets");
        platform::AssetCache::Clear();
        Orvane::GameSaver::GameSaverBase::ResetStaticState();
    }
    /// A development run: plain files with the shipped settings.
    void Development() {
        platform::App::SetDevelopmentBuild(true);
        Orvane::GameSaver::GameSaverBase::ResetStaticState();
    }

    std::filesystem::path DataDir() const { return data_.path() / "data"; }
    std::filesystem::path SaveFile() const { return DataDir() / "Prog" / "SData.json"; }

    testing_support::TempDir data_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace save_test
