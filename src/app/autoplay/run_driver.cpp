#include "app/autoplay/run_driver.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <ostream>
#include <streambuf>

#include "app/pointer_sink.h"
#include "platform/core/app.h"
#include "platform/core/printable.h"

namespace app {

namespace {

/// Seconds the player of a window run waits on the win window before it presses Next.
constexpr float kWindowFinishWatch = 4.0f;

/// The event name of a trace line, "" when it has none.
std::string EventOf(const std::string& line) {
    static const std::string key = "\"event\":\"";
    size_t at = line.find(key);
    if (at == std::string::npos)
        return {};
    at += key.size();
    size_t end = line.find('"', at);
    return end == std::string::npos ? std::string{} : line.substr(at, end - at);
}

double TimeOf(const std::string& line) {
    size_t at = line.find("\"t\":");
    return at == std::string::npos ? 0 : std::strtod(line.c_str() + at + 4, nullptr);
}

}  // namespace

/// Passes the trace on unchanged while hashing it and watching for the level's outcome.
class RunDriver::TraceTee : public std::streambuf {
  public:
    TraceTee(std::ostream* out, RunOutcome& outcome, RunWatcher* watcher)
        : out_(out), stream_(this), outcome_(outcome), watcher_(watcher) {}
    std::ostream& stream() { return stream_; }
    uint64_t hash() const { return hash_; }
    /// The last level outcome the trace told ("win" or "lose", "" before one) and its time.
    const std::string& lastEnd() const { return lastEnd_; }
    double lastEndAt() const { return lastEndAt_; }
    /// Paths in the data folder are hashed as "$DATA/...": a replay plays in a folder of its own.
    void SetDataDir(std::string dir) { dataDir_ = std::move(dir); }

  protected:
    int overflow(int c) override {
        if (c == traits_type::eof())
            return 0;
        line_ += static_cast<char>(c);
        if (c == '\n')
            Line();
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i)
            overflow(static_cast<unsigned char>(s[i]));
        return n;
    }
    int sync() override { return out_ ? (out_->flush() ? 0 : -1) : 0; }

  private:
    void Line() {
        std::string hashed = line_;
        for (size_t at = 0;
             !dataDir_.empty() && (at = hashed.find(dataDir_, at)) != std::string::npos;)
            hashed.replace(at, dataDir_.size(), "$DATA");
        hash_ = HashBytes(hashed, hash_);
        if (out_)
            out_->write(line_.data(), static_cast<std::streamsize>(line_.size()));
        std::string event = EventOf(line_);
        if (watcher_)
            watcher_->OnTraceLine(event, line_);
        if (event == "win" || event == "lose") {
            lastEnd_ = event;
            lastEndAt_ = TimeOf(line_);
        }
        if (!outcome_.won && !outcome_.lost) {
            if (event == "finish" || event == "win")
                outcome_.won = true;
            else if (event == "lose" || event == "death" || event == "reload")
                outcome_.lost = true;
            if (outcome_.won || outcome_.lost)
                outcome_.time = TimeOf(line_);
        }
        line_.clear();
    }
    std::ostream* out_;
    std::ostream stream_;
    RunOutcome& outcome_;
    RunWatcher* watcher_;
    std::string line_;
    std::string dataDir_;
    std::string lastEnd_;
    double lastEndAt_ = 0;
    uint64_t hash_ = 1469598103934665603ull;
};

RunDriver::RunDriver(RunHooks hooks) : hooks_(hooks) {}

RunDriver::~RunDriver() {
    SetPointerObserver({});
}

bool RunDriver::Prepare(Options& o, std::string& error) {
    if (!o.replay.empty()) {
        if (o.autoplay || !o.input.empty()) {
            error =
                "--replay plays the recorded presses; it cannot be used with --autoplay or --input";
            return false;
        }
        replay_ = ReadRunRecord(o.replay, error);
        if (!replay_)
            return false;
        // The recorded save is played in a folder of its own, so no save of the player's is
        // touched.
        tempDir_.emplace("replay", true);
        if (!WriteFolder(tempDir_->path(), replay_->saveFiles, error))
            return false;
        o.dataDir = tempDir_->path();
        o.seed = replay_->seed;
        o.scene = replay_->scene;
        o.device = replay_->device;
        o.editor = replay_->editor;
        o.development = replay_->development;
        o.frames = static_cast<int>(replay_->frames);  // bounded by the reader
        o.seconds.reset();
        o.headless = true;
    }
    if (o.autoplay && !o.input.empty()) {
        error = "--autoplay plays by itself; it cannot be used with --input";
        return false;
    }
    if (o.human && !o.autoplay) {
        error = "--human is a way for --autoplay to play; give --autoplay too";
        return false;
    }
    if (o.autoplay) {
        player_.emplace(o.seed, o.human ? AutoPlayer::Style::Human : AutoPlayer::Style::Sure);
        // Someone watches a window: the finish character's dance plays about three seconds
        // (it is up some 1.2 s after the win) before Next. Headless runs, their records and
        // the level checks play on at once.
        if (!o.headless)
            player_->WatchFinishFor(kWindowFinishWatch);
    }
    if (hooks_.watcher)
        hooks_.watcher->SetPlayer(player_ ? &*player_ : nullptr);
    options_ = o;
    return true;
}

std::ostream* RunDriver::Trace(std::ostream* out) {
    tee_ = std::make_unique<TraceTee>(out, outcome_, hooks_.watcher);
    return &tee_->stream();
}

bool RunDriver::Begin(const std::vector<std::string>& buildList, std::string& error) {
    if (replay_ && replay_->buildList != buildList) {
        error = platform::Printable(options_.replay, 200) + ": recorded with another build list (" +
                std::to_string(replay_->buildList.size()) + " scenes, this build has " +
                std::to_string(buildList.size()) +
                (replay_->buildList.size() == buildList.size() ? ", not the same ones)" : ")");
        return false;
    }
    tee_->SetDataDir(platform::App::PersistentDataPath().string());
    if (!options_.record.empty()) {
        record_.emplace();
        RunRecord& r = *record_;
        r.seed = options_.seed;
        r.scene = options_.scene;
        r.device = options_.device;
        r.editor = options_.editor;
        r.development = options_.development;
        r.buildList = buildList;
        r.saveFiles = ReadFolder(platform::App::PersistentDataPath().string());
        SetPointerObserver([this](bool down, platform::Vec2 at, const std::string& click) {
            record_->presses.push_back({frame_, down, at, click});
        });
    }
    return true;
}

void RunDriver::BeforeFrame(platform::Engine& engine, int64_t frame, float dt) {
    frame_ = frame;
    if (hooks_.watcher)
        hooks_.watcher->BeforeFrame(engine, frame);
    if (replay_) {
        while (nextReplay_ < replay_->presses.size() &&
               replay_->presses[nextReplay_].frame <= frame) {
            const RecordedPress& p = replay_->presses[nextReplay_++];
            if (p.click.empty())
                DeliverPointerAt(p.position, p.down);
            else
                DeliverClick(p.click);
        }
    }
    if (player_) {
        for (const PointerAction& a : player_->Decide(engine, frame == 0 ? 0 : dt))
            DeliverPointerAt(a.position, a.down);
        outcome_.gaveUp = outcome_.gaveUp || player_->GaveUp();
    }
}

bool RunDriver::Done() const {
    // Given up, the game sits paused: nothing that follows can change how the attempt ended.
    // A level over with nowhere to go (a scene opened alone) ends the run as the player would
    // have pressed on: the outcome stands and nothing further happens.
    return (hooks_.stopAtOutcome && (outcome_.won || outcome_.lost || outcome_.gaveUp)) ||
           (player_ && player_->Finished()) || (hooks_.watcher && hooks_.watcher->Done());
}

int RunDriver::Finish(const platform::Engine& engine, int64_t frames, std::ostream& out,
                      std::ostream& err) {
    uint64_t hash = HashTransforms(engine);
    int code = 0;
    if (hooks_.outcome)
        *hooks_.outcome = outcome_;
    if (record_) {
        record_->frames = frames;
        record_->hash = hash;
        record_->traceHash = tee_->hash();
        std::string error;
        if (!WriteRunRecord(options_.record, *record_, error)) {
            err << "nutrun: " << error << "\n";
            code = 1;
        }
    }
    if (player_ && player_->Finished()) {
        out << "nutrun: the automatic player stopped at the level's end (";
        if (player_->GaveUp())
            out << "given up";
        else
            out << (tee_->lastEnd() == "win" ? "won" : "lost") << " at " << tee_->lastEndAt()
                << " s";
        out << "): a scene opened alone has no next level or restart\n";
    }
    const bool recorded = record_ && code == 0;
    if (replay_) {
        if (hash == replay_->hash && tee_->hash() == replay_->traceHash) {
            out << "nutrun: replay of " << options_.replay << " reached the recorded trace and "
                << "transform hash " << hash << "\n";
        } else {
            err << "nutrun: replay of " << options_.replay << " differs from the record: "
                << (tee_->hash() == replay_->traceHash ? "same trace, " : "another trace, ")
                << "transform hash " << hash << " instead of " << replay_->hash << "\n";
            code = 1;
        }
    } else if (recorded) {
        out << "nutrun: recorded " << record_->presses.size() << " presses to " << options_.record
            << "; transform hash " << hash << "\n";
    }
    return code;
}

}  // namespace app
