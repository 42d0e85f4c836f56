// A fresh engine with a physics world and a plain (unciphered) save in its own data folder;
// counts the save file's writes and reads the file back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "economy/Currency.h"
#include "platform/core/app.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/physics_fixture.h"
#include "platform/serialization/json_read.h"
#include "save/GameSaver.h"
#include "save/GameSaver/SaveFiles.h"

namespace economy_test {

class EconomyFixture : public testing_support::PhysicsFixture {
  protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        platform::App::SetDevelopmentBuild(true);
        Orvane::GameSaver::files::SetBeforeReplaceHook([this](const std::string&) {
            ++writes;
            return 0;
        });
        Currency::onValueChange.SubscribeOwned(this, [this](CurrencyType t) {
            events.push_back("change " + std::to_string(static_cast<int>(t)) + " after " +
                             std::to_string(writes) + " writes");
        });
        Currency::onNotEnoughMoney.SubscribeOwned(this, [this](CurrencyType t) {
            events.push_back("short " + std::to_string(static_cast<int>(t)));
        });
    }

    /// The save file as it is on disk.
    std::string SaveFileText() const {
        auto settings = GameSaver::Settings();
        std::ifstream in(std::filesystem::path(settings->SavesFullDirectory()) /
                             (settings->SaveName() + ".json"),
                         std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    /// Gives the wallet `nuts` without counting the write or the event.
    void SetNuts(int32_t nuts) {
        Currency::GetValue(CurrencyType::Nuts);
        GameSaver::Save()->CurrencyDatas.front().Value = nuts;
        GameSaver::SaveChanged();
        writes = 0;
        events.clear();
    }

    /// Every log line so far, for failure messages.
    static std::string LogText() {
        std::string text;
        for (const auto& entry : platform::Log::Entries())
            text += entry.message + "\n";
        return text;
    }
    /// Reads authored fields into `target`, as a scene file would.
    template <class T>
    static void Author(T& target, const nlohmann::json& fields) {
        platform::JsonReader reader("<test>");
        ASSERT_TRUE(platform::ReadJson(reader, fields, target)) << reader.error();
    }

    int writes = 0;
    std::vector<std::string> events;
};

}  // namespace economy_test
