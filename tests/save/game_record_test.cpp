// The game's save record through GameSaver: the first-run file, release files, recovery from
// a damaged save at start-up, and the `nutrun save` command.
#include <gtest/gtest.h>

#include <sstream>

#include "app/program.h"
#include "app/save_command.h"
#include "save/GameSaver.h"
#include "save/GameSaver/SaveText.h"
#include "save_fixture.h"

namespace {

using save_test::ReadBytes;
using save_test::WriteBytes;

using save_test::kFirstRun;
using save_test::kLater;

// Takes the game's own record through GameSaver and through the save command, run in this process,
// and compares the resulting files byte for byte. Development() switches to plain files; without
// it they are enciphered. GameSaver keeps its record in static state, so a test that needs a new
// start of the game writes the file first and then calls ResetStaticState(). The command's output
// lands in two streams that hold the text of the latest run only.
class GameRecordTest : public save_test::SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        platform::App::SetAssetsPath(NUTRUN_ASSETS_DIR);  // the shipped settings
    }
    /// Runs `nutrun save ARGS` in this process; returns the exit code.
    int Command(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        // The vector is taken by value, so the caller's list stays as it was: {"print"} runs as
        // {"save", "print"}.
        args.insert(args.begin(), "save");
        return app::RunProgram(args, out_, err_);
    }
    std::vector<std::filesystem::path> Kept() const {
        std::vector<std::filesystem::path> kept;
        // The iterator throws if the directory does not exist, so a save must have been written
        // before this is called.
        for (auto& e : std::filesystem::directory_iterator(SaveFile().parent_path()))
            if (e.path().filename().string().find("damaged") != std::string::npos)
                kept.push_back(e.path());
        // Directory order is unspecified; sorting lets a test rely on kept[0] being the file
        // numbered 1.
        std::sort(kept.begin(), kept.end());
        return kept;
    }
    std::ostringstream out_, err_;
};

TEST_F(GameRecordTest, ADevelopmentFirstRunWritesTheRecordExactly) {
    Development();
    // With no file on disk, the first read makes a default record and writes it at once, without a
    // call to SaveChanged().
    auto save = GameSaver::Save();
    EXPECT_EQ(save->CurrLevelView, 1);
    EXPECT_TRUE(save->CurrencyDatas.empty());
    EXPECT_EQ(ReadBytes(SaveFile()), kFirstRun);
}

TEST_F(GameRecordTest, AReleaseFileIsEncipheredAndReadsBack) {
    auto save = GameSaver::Save();
    save->TutorialCompleted = true;
    save->CurrLevelIndex = 4;
    save->CurrLevelView = 5;
    save->ChoosenDance = 2;
    save->CurrencyDatas.emplace_back(CurrencyType::Nuts);
    // The constructor takes only the currency's type, so the amount is set afterwards on the
    // element just added.
    save->CurrencyDatas.back().Value = 37;
    save->SellableDatas.emplace_back(2);
    save->SellableDatas.back().Have = true;
    GameSaver::SaveChanged();
    const std::string bytes = ReadBytes(SaveFile());
    // Pins both the record's text and the key: the shipped settings have to leave the key at its
    // default for this to match.
    EXPECT_EQ(bytes, Orvane::GameSaver::text::EncodeFileText(
                         kLater, Orvane::GameSaver::GameSaverSettings::kDefaultEncryptionKey));
    // Guards against both sides of the comparison above being plain text, since a field name would
    // then be readable.
    EXPECT_EQ(bytes.find("Tutorial"), std::string::npos);

    EXPECT_EQ(Command({"print", "--data-dir", DataDir().string()}), 0) << err_.str();
    EXPECT_EQ(out_.str(), kLater + "\n");
    // A development run uses no key, so it cannot read the release file.
    EXPECT_EQ(Command({"print", "--data-dir", DataDir().string(), "--development"}), 2);
    EXPECT_NE(err_.str().find(SaveFile().string()), std::string::npos) << err_.str();
    // The first newline is also the last character, so the message is exactly one line.
    EXPECT_EQ(err_.str().find('\n'), err_.str().size() - 1);
    EXPECT_EQ(ReadBytes(SaveFile()), bytes);  // the support tool leaves a bad read alone
}

TEST_F(GameRecordTest, ADamagedSaveAtStartUpIsKeptAsideAndTheGameStartsFresh) {
    Development();
    // The first is cut off in the middle of a field name; the second is not valid UTF-8.
    const std::string damaged[] = {R"({"TutorialCompleted":true,"CurrLevelIndex":4,"Curr)",
                                   "\xFF\xFE\x01"};
    for (const std::string& bytes : damaged) {
        WriteBytes(SaveFile(), bytes);
        GameSaver::ResetStaticState();  // the next start of the game
        auto save = GameSaver::Save();
        ASSERT_TRUE(save);
        EXPECT_EQ(*save, SaveGame{});
        EXPECT_EQ(ReadBytes(SaveFile()), kFirstRun);
    }
    // Each damaged file is kept under a name of its own, never overwritten.
    auto kept = Kept();
    // Stops the test here if a file is missing, because the lines below index into the list.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].filename(), "SData.damaged-1.json");
    EXPECT_EQ(ReadBytes(kept[0]), damaged[0]);
    EXPECT_EQ(ReadBytes(kept[1]), damaged[1]);
    // The log names the damaged file as well as the place it was moved to, so that it can be found
    // again.
    EXPECT_TRUE(platform::Log::Contains(platform::LogLevel::Warning, SaveFile().string()));
    EXPECT_TRUE(platform::Log::Contains(platform::LogLevel::Warning, kept[1].string()));
    // The package itself still raises its error.
    WriteBytes(SaveFile(), "{");
    GameSaver::ResetStaticState();
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments. Setting the file aside is GameSaver's doing; the generic saver underneath
    // just throws.
    EXPECT_THROW((Orvane::GameSaver::GameSaverGeneric<SaveGame, BaseProfile>::Save()),
                 Orvane::GameSaver::SaveFileError);
}

TEST_F(GameRecordTest, ADamagedSaveThatCannotBeMovedIsNotOverwritten) {
    Development();
    // A name that fits, whose kept name would be longer than a file name may be.
    const std::string name(245, 'S');
    GameSaver::Settings()->SetSaveName(name);
    const auto path = SaveFile().parent_path() / (name + ".json");
    WriteBytes(path, "{");
    // Starting fresh would write a new record over the only copy, so the error is passed on
    // instead.
    EXPECT_THROW(GameSaver::Save(), Orvane::GameSaver::SaveFileError);
    EXPECT_TRUE(platform::Log::Contains(platform::LogLevel::Error, "could not be kept aside"));
    EXPECT_EQ(ReadBytes(path), "{");
}

TEST_F(GameRecordTest, TheSaveCommand) {
    const std::string dir = DataDir().string();
    EXPECT_EQ(Command({"path", "--data-dir", dir}), 0);
    EXPECT_EQ(out_.str(), SaveFile().string() + "\n");
    // Asking for the path creates nothing.
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));

    // Printing counts as a first use: with no save present, it writes the first-run file and then
    // shows it.
    EXPECT_EQ(Command({"print", "--data-dir", dir, "--development"}), 0);
    EXPECT_EQ(out_.str(), kFirstRun + "\n");
    EXPECT_EQ(ReadBytes(SaveFile()), kFirstRun);

    WriteBytes(SaveFile().parent_path() / "Profile_X.json", "{}");
    EXPECT_EQ(Command({"reset", "--data-dir", dir}), 0);
    // Reset removes the profile file along with the save but leaves the directory; is_empty would
    // throw if it were gone.
    EXPECT_TRUE(std::filesystem::is_empty(SaveFile().parent_path()));

    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case bad[] = {{{}, "missing action"},
                        {{"wipe"}, "unknown action 'wipe'"},
                        {{"print", "--data-dir"}, "--data-dir needs"},
                        {{"print", "--verbose"}, "unknown option"},
                        {{"print", "path"}, "unexpected argument"}};
    // Wrong usage gives exit code 2 and a single line on the error stream, the same code as for an
    // unreadable save.
    for (const Case& c : bad) {
        EXPECT_EQ(Command(c.args), 2);
        const std::string said = err_.str();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

}  // namespace
