// The save directory's file layer at its edges: files that are too large or are not files
// are no saves, and the temporary files of a killed write are swept by their name pattern.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "save/GameSaver.h"
#include "save/GameSaver/SaveFiles.h"
#include "save_fixture.h"

namespace {

namespace files = Orvane::GameSaver::files;
using Orvane::GameSaver::SaveFileError;
using save_test::ReadBytes;
using save_test::WriteBytes;

class SaveFilesTest : public save_test::SaveFixture {
  protected:
    // The base creates the engine and sets the data path first. Development() comes last because
    // it resets the package's static state, which must happen after both paths are in place.
    void SetUp() override {
        SaveFixture::SetUp();
        platform::App::SetAssetsPath(NUTRUN_ASSETS_DIR);
        Development();
    }
    std::filesystem::path Dir() const { return SaveFile().parent_path(); }

    /// A process id that no process has: a child that has exited and been reaped.
    static pid_t DeadProcess() {
        // Until waitpid reaps it, the exited child is a zombie whose id still exists, and a check
        // for a living process would find it. The child leaves by _exit so that it runs none of
        // the test program's exit handlers and flushes none of its copied buffers.
        pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }
};

TEST_F(SaveFilesTest, OnlyARegularFileWithinTheLimitIsRead) {
    std::filesystem::create_directories(Dir());
    const std::string path = (Dir() / "S.json").string();
    // One brace, limit - 2 spaces and one brace make exactly the limit, so the limit itself is
    // still allowed and the first refused size is one byte more.
    WriteBytes(path, "{" + std::string(files::kSaveFileLimit - 2, ' ') + "}");
    EXPECT_EQ(files::ReadAll(path)->size(), files::kSaveFileLimit);
    WriteBytes(path, std::string(files::kSaveFileLimit + 1, ' '));
    EXPECT_THROW(files::ReadAll(path), SaveFileError);
    std::filesystem::remove(path);
    // Opening a FIFO for reading normally blocks until a writer opens it, so a reader that skipped
    // the file type check would hang here rather than fail. The path must be free first, as mkfifo
    // refuses an existing name.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_THROW(files::ReadAll(path), SaveFileError);  // refused, never waited on
    // A missing file is an empty optional and not an exception, which lets a caller tell "no save
    // yet" from "a save that was refused".
    EXPECT_EQ(files::ReadAll((Dir() / "none.json").string()), std::nullopt);
}

TEST_F(SaveFilesTest, ATooLargeSaveOrAFifoAtStartUpIsKeptAsideUnread) {
    // Save() moves the refused file to the first free damaged name and writes a first-run record
    // in its place. The size check on the moved file shows that it was kept whole.
    WriteBytes(SaveFile(), std::string(files::kSaveFileLimit + 1, ' '));
    auto save = GameSaver::Save();
    ASSERT_TRUE(save);
    EXPECT_EQ(*save, SaveGame{});
    EXPECT_EQ(ReadBytes(SaveFile()), save_test::kFirstRun);
    EXPECT_EQ(std::filesystem::file_size(Dir() / "SData.damaged-1.json"),
              files::kSaveFileLimit + 1);
    EXPECT_TRUE(platform::Log::Contains(platform::LogLevel::Warning, "larger than the limit"));

    // The recovery above left a regular file at this path, so it has to go before mkfifo can
    // succeed. The reset makes the next Save() load from disk again, and since damaged-1 is taken,
    // the FIFO becomes damaged-2.
    std::filesystem::remove(SaveFile());
    ASSERT_EQ(::mkfifo(SaveFile().c_str(), 0600), 0);
    GameSaver::ResetStaticState();
    EXPECT_EQ(*GameSaver::Save(), SaveGame{});
    EXPECT_TRUE(std::filesystem::is_fifo(Dir() / "SData.damaged-2.json"));
    EXPECT_TRUE(std::filesystem::is_regular_file(SaveFile()));
}

TEST_F(SaveFilesTest, TheSweepRemovesOnlyTheWritersTemporaryFilesOfGoneProcesses) {
    const std::string dead = std::to_string(DeadProcess());
    // The parent is another process that is still running, so it stands for a second writer at
    // work.
    const std::string alive = std::to_string(::getppid());
    struct Case {
        std::string name;
        bool removed;
    };
    // A name is swept only if it has a leading dot, a .json or .png file name, the id of a gone
    // process, a dash, a number and a final .tmp. Each row marked false misses at least one of
    // these.
    const Case cases[] = {
        {".SData.json." + dead + "-0.tmp", true},
        {".Profile_A.json." + dead + "-17.tmp", true},
        {".shot.png." + dead + "-3.tmp", true},
        {".SData.json." + alive + "-0.tmp", false},  // its writer may still rename it
        {".SData.json.tmp", false},
        {"SData.json." + dead + "-0.tmp", false},
        {"." + dead + "-0.tmp", false},
        {".SData.json." + dead + "-.tmp", false},
        {".SData.json." + dead + "x-0.tmp", false},
        {".SData.json." + dead + "-0.tmp~", false},
        {"SData.json", false},
        {"notes.tmp", false},
        // Only the names the save package writes: records and textures.
        {".notes.txt." + dead + "-0.tmp", false},
        {".prefs." + dead + "-2.tmp", false},
    };
    for (const Case& c : cases)
        WriteBytes(Dir() / c.name, "x");
    // The directory's name fits the pattern in full, so only its file type can save it from the
    // sweep.
    std::filesystem::create_directories(Dir() / (".Dir.json." + dead + "-1.tmp"));
    const auto removed = files::SweepTemporaryFiles(Dir().string());
    // Each swept file must be gone and also be reported exactly once by its full path; a kept file
    // must not be reported at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::filesystem::exists(Dir() / c.name), !c.removed);
        EXPECT_EQ(std::count(removed.begin(), removed.end(), (Dir() / c.name).string()),
                  c.removed ? 1 : 0);
    }
    EXPECT_TRUE(std::filesystem::is_directory(Dir() / (".Dir.json." + dead + "-1.tmp")));
    EXPECT_TRUE(files::SweepTemporaryFiles((Dir() / "none").string()).empty());
}

TEST_F(SaveFilesTest, AWriteKilledBeforeItsRenameLeavesATemporaryFileThatStartUpSweeps) {
    GameSaver::Save()->CurrLevelIndex = 3;
    GameSaver::SaveChanged();
    const std::string before = ReadBytes(SaveFile());
    pid_t child = ::fork();
    // The hook is set after the fork, so it exists in the child alone and the parent's later saves
    // are unaffected. SIGKILL cannot be caught, so no cleanup code runs.
    if (child == 0) {
        // The write is complete on disk when the process dies, before its rename.
        files::SetBeforeReplaceHook([](const std::string&) { return ::raise(SIGKILL); });
        GameSaver::Save()->CurrLevelIndex = 9;
        GameSaver::SaveChanged();
        ::_exit(0);
    }
    // Death by signal shows that the hook was reached; a child that got past the rename would have
    // ended normally through _exit(0). Reaping it here also makes its id count as gone for the
    // sweep below.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<std::filesystem::path> left;
    for (auto& e : std::filesystem::directory_iterator(Dir()))
        if (e.path().filename() != "SData.json")
            left.push_back(e.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(ReadBytes(SaveFile()), before);  // the old save is whole

    // Without the reset, Save() would not go through start-up again, and neither the sweep nor its
    // warning would happen.
    GameSaver::ResetStaticState();  // the next start of the game
    EXPECT_EQ(GameSaver::Save()->CurrLevelIndex, 3);
    EXPECT_FALSE(std::filesystem::exists(left[0]));
    EXPECT_TRUE(platform::Log::Contains(platform::LogLevel::Warning, left[0].string()));
}

}  // namespace
