// Saves against power loss: a file-system layer under the save package and the prefs records
// every create, write, flush, rename and removal of an operation; then every crash point of it
// is played as a power cut would leave the disk (data not yet flushed dropped or torn at any
// byte, folder changes not yet flushed undone, in order), and the record read back from each
// such disk must be the old one or the new one, never lost or mixed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/image/texture2d.h"
#include "platform/serialization/durable_write.h"
#include "platform/serialization/json_write.h"
#include "save/GameSaver/GameSaverGeneric.h"
#include "save_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace Orvane::GameSaver;

// The defaults differ from anything Progress builds for the tests, so a record that was lost and
// recreated cannot pass for a saved one.
struct Record {
    int score = 0;
    std::string name = "new";
    template <class V>
    void Reflect(V& v) {
        v("score", score);
        v("name", name);
    }
};
struct Profile {
    int level = 1;
    template <class V>
    void Reflect(V& v) {
        v("level", level);
    }
};
using Saver = GameSaverGeneric<Record, Profile>;

// One recorded call. The second path is used by Rename alone and the bytes by Write alone.
struct Op {
    enum Kind { Create, Write, Sync, Rename, Unlink, SyncDir } kind;
    std::string a, b;  // paths relative to the data folder
    std::string bytes;
    // Filled in by Disk::Apply for a Create, so that replaying the folder change later leads to
    // the same contents.
    int inode = -1;
};

/// The real calls, each one that succeeds written down.
class RecordingCalls : public platform::FileSystemCalls {
  public:
    explicit RecordingCalls(fs::path root) : root_(std::move(root)) {}
    std::vector<Op> ops;

    // Write and Sync receive only the descriptor, so the path is remembered here. A descriptor
    // number that is used again simply takes the new path.
    int Create(const std::string& path) override {
        int fd = FileSystemCalls::Create(path);
        if (fd >= 0) {
            open_[fd] = Rel(path);
            ops.push_back({Op::Create, Rel(path), "", "", -1});
        }
        return fd;
    }
    long Write(int fd, const char* bytes, size_t size) override {
        // Only the n bytes that were accepted are recorded. After a short write the caller's next
        // call appears as an operation of its own.
        long n = FileSystemCalls::Write(fd, bytes, size);
        if (n > 0)
            ops.push_back({Op::Write, open_[fd], "", std::string(bytes, static_cast<size_t>(n))});
        return n;
    }
    int Sync(int fd) override {
        int error = FileSystemCalls::Sync(fd);
        if (error == 0)
            ops.push_back({Op::Sync, open_[fd], "", ""});
        return error;
    }
    int Rename(const std::string& from, const std::string& to) override {
        int error = FileSystemCalls::Rename(from, to);
        if (error == 0)
            ops.push_back({Op::Rename, Rel(from), Rel(to), ""});
        return error;
    }
    int Unlink(const std::string& path) override {
        int error = FileSystemCalls::Unlink(path);
        if (error == 0)
            ops.push_back({Op::Unlink, Rel(path), "", ""});
        return error;
    }
    int SyncDirectory(const std::string& directory) override {
        int error = FileSystemCalls::SyncDirectory(directory);
        if (error == 0)
            ops.push_back({Op::SyncDir, Rel(directory), "", ""});
        return error;
    }

  private:
    // Works on the text of the path without touching the disk, since the file may already be
    // renamed or removed. The data folder itself comes out as ".".
    std::string Rel(const std::string& path) const {
        return fs::path(path).lexically_normal().lexically_relative(root_).generic_string();
    }
    fs::path root_;
    std::map<int, std::string> open_;
};

// Returns "." for a file directly in the data folder, the same name Rel gives that folder, so that
// SyncDir can match the two.
std::string FolderOf(const std::string& relative) {
    std::string d = fs::path(relative).parent_path().generic_string();
    return d.empty() ? "." : d;
}

/// The disk as a power cut sees it: file contents flushed or not, folder entries flushed or not.
class Disk {
  public:
    // A cut keeps all of durable and only some leading part of pending.
    struct Inode {
        std::string durable, pending;
    };
    std::vector<Inode> inodes;
    // Both map a path to an index in inodes. names is what the running program sees; durableNames
    // is what the disk still holds if the power goes now.
    std::map<std::string, int> names, durableNames;
    // Kept in call order, because a cut undoes changes from the end and never from the middle.
    std::vector<Op> pendingFolderOps;
    std::vector<std::string> folders;

    // Everything present before the operation counts as flushed, so the earlier save is the "old"
    // state that every cut may fall back to.
    static Disk Snapshot(const fs::path& root) {
        Disk d;
        for (auto& e : fs::recursive_directory_iterator(root)) {
            const std::string rel = e.path().lexically_relative(root).generic_string();
            if (e.is_directory()) {
                d.folders.push_back(rel);
            } else if (e.is_regular_file()) {
                d.inodes.push_back({save_test::ReadBytes(e.path()), ""});
                d.names[rel] = d.durableNames[rel] = static_cast<int>(d.inodes.size()) - 1;
            }
        }
        return d;
    }

    // Taken by value because a Create is given its inode before it is queued.
    void Apply(Op op) {
        switch (op.kind) {
            case Op::Create:
                // A Create over an existing path gets a new inode instead of emptying the old one.
                // durableNames keeps pointing at the old contents until the folder is flushed.
                inodes.push_back({});
                op.inode = static_cast<int>(inodes.size()) - 1;
                names[op.a] = op.inode;
                pendingFolderOps.push_back(op);
                break;
            case Op::Write:
                inodes[static_cast<size_t>(names.at(op.a))].pending += op.bytes;
                break;
            case Op::Sync: {
                // Flushes the contents but not the name. A file that is synced while its Create is
                // still pending has all its bytes and yet disappears in a cut.
                Inode& i = inodes[static_cast<size_t>(names.at(op.a))];
                i.durable += i.pending;
                i.pending.clear();
                break;
            }
            case Op::Rename:
                // The inode that was under the target name stays in the list, since durableNames
                // may still lead to it.
                names[op.b] = names.at(op.a);
                names.erase(op.a);
                pendingFolderOps.push_back(op);
                break;
            case Op::Unlink:
                names.erase(op.a);
                pendingFolderOps.push_back(op);
                break;
            case Op::SyncDir: {
                std::vector<Op> left;
                // Commits the changes of this one folder in their order and leaves those of other
                // folders pending. A rename is counted under the folder of its source.
                for (const Op& p : pendingFolderOps) {
                    if (FolderOf(p.a) == op.a)
                        ApplyEntry(durableNames, p);
                    else
                        left.push_back(p);
                }
                pendingFolderOps = left;
                break;
            }
        }
    }

    static void ApplyEntry(std::map<std::string, int>& entries, const Op& p) {
        if (p.kind == Op::Create) {
            entries[p.a] = p.inode;
        } else if (p.kind == Op::Rename) {
            // Without this check operator[] would insert the missing source with index 0, and the
            // target would show the contents of an unrelated file.
            if (entries.count(p.a)) {
                entries[p.b] = entries[p.a];
                entries.erase(p.a);
            }
        } else {
            entries.erase(p.a);
        }
    }

    // The upper bound for torn writes: beyond this number of bytes every file is already complete.
    size_t LongestPending() const {
        size_t n = 0;
        for (const Inode& i : inodes)
            n = std::max(n, i.pending.size());
        return n;
    }

    /// Writes the disk after a cut: the first `folderOps` unflushed folder changes reached
    /// it, and `kept` bytes of each file's unflushed data.
    void Materialise(const fs::path& at, size_t folderOps, size_t kept) const {
        // Clears the previous crash state, so that no file from it can make this one look intact.
        fs::remove_all(at);
        fs::create_directories(at);
        for (const std::string& f : folders)
            fs::create_directories(at / f);
        std::map<std::string, int> entries = durableNames;
        for (size_t i = 0; i < folderOps; ++i)
            ApplyEntry(entries, pendingFolderOps[i]);
        for (const auto& [name, inode] : entries) {
            // The limit applies to each file separately: with kept at 5, a file with 3 pending
            // bytes gets all 3 and one with 10 gets its first 5. Contents without a surviving name
            // are not written at all.
            const Inode& i = inodes[static_cast<size_t>(inode)];
            save_test::WriteBytes(
                at / name, i.durable + i.pending.substr(0, std::min(kept, i.pending.size())));
        }
    }
};

class PowerLossTest : public save_test::SaveFixture {
  protected:
    /// Runs `operation` on the data folder as it stands, recording its calls; then reads every
    /// disk a power cut could leave with `check` in an engine of its own, which must accept it.
    /// `done` is true for a cut after the operation returned: what it wrote must be there.
    /// Returns the number of crash states tried.
    size_t EveryCrashState(const std::function<void()>& operation,
                           const std::function<void(const std::string& state, bool done)>& check) {
        // Taken before the operation runs, because the recorded calls are replayed on top of it.
        Disk disk = Disk::Snapshot(DataDir());
        RecordingCalls calls(DataDir());
        platform::SetFileSystem(&calls);
        operation();
        // Put back before the checks, which may save files themselves, and before calls goes out
        // of scope.
        platform::SetFileSystem(nullptr);
        // An empty list would mean that the operation went round this layer, and the test would
        // then prove nothing.
        EXPECT_FALSE(calls.ops.empty());
        const fs::path crashed = data_.path() / "crashed";
        size_t states = 0;
        // k is the number of calls that finished before the cut: 0 is the untouched disk and the
        // last value is the completed operation. The same Disk moves on by one call each round.
        for (size_t k = 0; k <= calls.ops.size(); ++k) {
            if (k > 0)
                disk.Apply(calls.ops[k - 1]);
            // Tries every prefix of the folder changes with every length of unflushed data. With 2
            // pending changes and at most 10 unflushed bytes that makes 3 * 11 = 33 states for
            // this one call.
            for (size_t j = 0; j <= disk.pendingFolderOps.size(); ++j)
                for (size_t kept = 0; kept <= disk.LongestPending(); ++kept) {
                    disk.Materialise(crashed, j, kept);
                    ++states;
                    // A new engine for each state, pointed at the crashed folder and with the
                    // savers reset, so that the check reads from disk and not from records still
                    // in memory.
                    platform::Engine reader;
                    platform::App::SetPersistentDataPath(crashed);
                    GameSaverBase::ResetStaticState();
                    check("after " + std::to_string(k) + " calls, " + std::to_string(j) +
                              " folder changes and " + std::to_string(kept) + " unflushed bytes",
                          k == calls.ops.size());
                    GameSaverBase::ResetStaticState();
                    // Stops at the first bad state, as the ones after it would mostly repeat the
                    // same message.
                    if (::testing::Test::HasFailure())
                        return states;
                }
        }
        std::printf("power loss: %zu crash states of %zu calls\n", states, calls.ops.size());
        RecordProperty("crash_states", static_cast<int>(states));
        return states;
    }

    static std::string Text(const Record& r) { return platform::WriteJsonText(r); }
    static std::string Text(const Profile& p) { return platform::WriteJsonText(p); }
    /// The record as read back, or "lost: why".
    static std::string SaveReadBack() {
        try {
            return Text(*Saver::Save());
        } catch (const std::exception& e) {
            return std::string("lost: ") + e.what();
        }
    }
    static std::string ProfileReadBack(const std::string& name) {
        try {
            return Text(*Saver::GetProfile(name));
        } catch (const std::exception& e) {
            return std::string("lost: ") + e.what();
        }
    }
};

// Both fields follow from the score, so a record mixed from two saves, such as score 8 with "run
// 7", matches neither text.
Record Progress(int score) {
    Record r;
    r.score = score;
    r.name = "run " + std::to_string(score);
    return r;
}

TEST_F(PowerLossTest, ASaveReadsBackOldOrNewAfterEveryCut) {
    *Saver::Save() = Progress(7);
    // Saved outside the recorded operation, which makes this record the flushed starting point.
    Saver::SaveChanged();
    const std::string before = Text(Progress(7)), after = Text(Progress(8));
    size_t states = EveryCrashState(
        [] {
            *Saver::Save() = Progress(8);
            Saver::SaveChanged();
        },
        [&](const std::string& state, bool done) {
            std::string back = SaveReadBack();
            // The old record is accepted only while the save is still running. Once SaveChanged
            // has returned, a cut must leave the new one.
            EXPECT_TRUE(back == after || (!done && back == before)) << state << ": " << back;
        });
    EXPECT_GT(states, 1u);
}

TEST_F(PowerLossTest, ATextureReadsBackOldOrNewAfterEveryCut) {
    platform::Texture2D red(2, 2), blue(2, 2);
    // Four pixels of four bytes each: offset 0 is red, 2 is blue and 3 is alpha. The two images
    // differ in every pixel, so a mixed one equals neither.
    for (size_t p = 0; p < 4; ++p) {
        red.pixels[p * 4 + 0] = 255, red.pixels[p * 4 + 3] = 255;
        blue.pixels[p * 4 + 2] = 255, blue.pixels[p * 4 + 3] = 255;
    }
    Saver::SaveTexture(red, "shot");
    EveryCrashState(
        [&] { Saver::SaveTexture(blue, "shot"); },
        [&](const std::string& state, bool done) {
            auto back = Saver::LoadTexture("shot");
            // Ends this check before the null pointer is used; EveryCrashState then sees the
            // failure and stops.
            ASSERT_NE(back, nullptr) << state;
            EXPECT_TRUE(back->pixels == blue.pixels || (!done && back->pixels == red.pixels))
                << state;
        });
}

TEST_F(PowerLossTest, AProfileSwitchKeepsEachProfileOldOrNew) {
    Saver::GetProfile("first")->level = 3;
    Saver::SaveProfile("first");
    const std::string three = Text(Profile{3}), four = Text(Profile{4}), fresh = Text(Profile{});
    EveryCrashState(
        [] {
            // The player leaves the first profile with progress and opens a second one.
            Saver::GetProfile("first")->level = 4;
            Saver::SaveProfile("first");
            Saver::GetProfile("second");
        },
        [&](const std::string& state, bool done) {
            std::string first = ProfileReadBack("first"), second = ProfileReadBack("second");
            EXPECT_TRUE(first == four || (!done && first == three)) << state << ": " << first;
            // The second profile never receives progress, so level 1 is the right answer before,
            // during and after the switch.
            EXPECT_EQ(second, fresh) << state;
        });
}

TEST_F(PowerLossTest, DeletingTheSavesLeavesEachFileWholeOrGone) {
    *Saver::Save() = Progress(9);
    Saver::SaveChanged();
    Saver::GetProfile("first")->level = 5;
    Saver::SaveProfile("first");
    const std::string record = Text(Progress(9)), fresh = Text(Record{});
    const std::string level5 = Text(Profile{5}), level1 = Text(Profile{});
    EveryCrashState(
        [] { Saver::DeleteAllSaves(); },
        [&](const std::string& state, bool done) {
            // The two files are judged separately: a cut may leave one deleted and the other still
            // there, but neither may be damaged.
            std::string back = SaveReadBack(), first = ProfileReadBack("first");
            EXPECT_TRUE(back == fresh || (!done && back == record)) << state << ": " << back;
            EXPECT_TRUE(first == level1 || (!done && first == level5)) << state << ": " << first;
        });
}

TEST_F(PowerLossTest, APrefsWriteKeepsEveryKeyOldOrNew) {
    // Both keys are stored before recording starts. Only "level" changes in the operation, so
    // "sound" has to read 7 after every cut.
    platform::Prefs::SetInt("level", 1);
    platform::Prefs::SetInt("sound", 7);
    EveryCrashState([] { platform::Prefs::SetInt("level", 2); },
                    [&](const std::string& state, bool done) {
                        // The default of -1 is no stored value, so a lost key fails the check
                        // instead of looking like an old one.
                        const int level = platform::Prefs::GetInt("level", -1);
                        EXPECT_TRUE(level == 2 || (!done && level == 1)) << state << ": " << level;
                        EXPECT_EQ(platform::Prefs::GetInt("sound", -1), 7) << state;
                    });
}

}  // namespace
