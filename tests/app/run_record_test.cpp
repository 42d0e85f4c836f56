// Run records read back as written, and the rules a record must keep to be replayed: presses in
// order (equal frames allowed), all before the end, save files that stay in their folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/autoplay/run_record.h"
#include "support/temp_dir.h"

namespace {

std::string Head(const nlohmann::json& save = nlohmann::json::object()) {
    return nlohmann::json{{"format", "nutrun-run"},
                          {"version", 1},
                          {"seed", 3},
                          {"scene", "Level_2"},
                          {"device", "phone"},
                          {"editor", false},
                          {"development", false},
                          {"buildList", {"scenes/Boot.scene.json"}},
                          {"save", save}}
               .dump() +
           "\n";
}

// One line per press, so the n-th press after the head sits on line n + 1. The position is fixed
// because the tests using this judge only frames and order.
std::string Press(int frame, bool down) {
    return nlohmann::json{{"frame", frame}, {"down", down}, {"x", 1.5}, {"y", 2}}.dump() + "\n";
}

// The closing line; its frame count is the bound that each press has to stay below. The hashes are
// quoted text, unlike the seed in the head, which is a number.
std::string End(int frames) {
    return nlohmann::json{{"end", true}, {"frames", frames}, {"hash", "7"}, {"traceHash", "9"}}
               .dump() +
           "\n";
}

TEST(RunRecord, WrittenAndReadBackTheSame) {
    testing_support::TempDir dir;
    app::RunRecord r;
    // The largest 64-bit value: passing through a double would round it to 2^64, and a signed type
    // could not hold it.
    r.seed = 18446744073709551615ull;
    r.scene = "Level_7";
    r.device = "phone-notch";
    r.development = true;
    r.buildList = {"scenes/Boot.scene.json", "scenes/Level_7.scene.json"};
    // Every length of a last group, and every byte value.
    std::string bytes;
    // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
    // The result holds a zero byte and bytes that are not valid UTF-8, so it cannot be stored as a
    // plain JSON string.
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    // Contents are stored as base64, which packs three bytes at a time. Lengths 0, 1, 2, 3, 256
    // and 255 leave remainders 0, 1, 2, 0, 1 and 0, so each padding form occurs, and the empty
    // file must come back as an entry of its own.
    r.saveFiles = {{"a", ""},
                   {"b", "x"},
                   {"c", "xy"},
                   {"d", "xyz"},
                   {"Prog/SData.json", bytes},
                   {"e", bytes.substr(1)}};
    // Three entries share frame 4 with a click in the middle, so the index-by-index comparison
    // below also shows that equal frames keep their written order.
    r.presses = {{0, true, {10, 20}, ""},
                 {4, false, {10.5f, 20}, ""},
                 {4, false, {}, "Next Button"},
                 {4, true, {3, 4}, ""}};
    // The smallest end that fits, since the last press is at frame 4.
    r.frames = 5;
    r.hash = 18446744073709551615ull;
    r.traceHash = 1;
    std::string error;
    const std::string path = (dir.path() / "r.run").string();
    ASSERT_TRUE(app::WriteRunRecord(path, r, error)) << error;
    auto back = app::ReadRunRecord(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->scene, r.scene);
    EXPECT_EQ(back->device, r.device);
    EXPECT_EQ(back->development, true);
    EXPECT_EQ(back->buildList, r.buildList);
    EXPECT_EQ(back->saveFiles, r.saveFiles);
    // Fatal on a mismatch, because the loop indexes both lists by the same i.
    ASSERT_EQ(back->presses.size(), r.presses.size());
    for (size_t i = 0; i < r.presses.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back->presses[i].frame, r.presses[i].frame);
        EXPECT_EQ(back->presses[i].down, r.presses[i].down);
        EXPECT_EQ(back->presses[i].position.x, r.presses[i].position.x);
        EXPECT_EQ(back->presses[i].position.y, r.presses[i].position.y);
        EXPECT_EQ(back->presses[i].click, r.presses[i].click);
    }
    EXPECT_EQ(back->frames, 5);
    EXPECT_EQ(back->hash, r.hash);
    EXPECT_EQ(back->traceHash, 1u);
}

TEST(RunRecord, PressesComeInOrderAndBeforeTheEnd) {
    struct Case {
        std::string body;   // between the head and the end line at frame 10
        std::string error;  // "" when the record is read
    };
    const std::vector<Case> cases = {
        {Press(0, true) + Press(3, false) + Press(3, true) + Press(3, false), ""},
        {Press(9, true), ""},
        {Press(10, true), ":3: a press at frame 10 is not before the end at frame 10"},
        {Press(2, true) + Press(11, false), ":4: a press at frame 11 is not before the end"},
        {Press(5, true) + Press(4, false), ":3: press at frame 4 comes after one at frame 5"},
        {Press(-1, true), ":2: frame -1 is before the start"},
        {Press(2, true) +
             R"({"frame":2,"click":"Pause Button"})"
             "\n" +
             Press(1, false),
         ":4: press at frame 1 comes after one at frame 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::string error;
        auto r = app::ParseRunRecord(Head() + c.body + End(10), "r.run", error);
        if (c.error.empty()) {
            ASSERT_TRUE(r) << error;
            EXPECT_EQ(r->frames, 10);
        } else {
            EXPECT_FALSE(r);
            EXPECT_NE(error.find("r.run" + c.error), std::string::npos) << error;
        }
    }
    std::string error;
    // A press, a click and a lift all on frame 3, the last frame allowed by an end at 4, must come
    // back in exactly this sequence.
    auto equal = app::ParseRunRecord(Head() + Press(3, true) +
                                         R"({"frame":3,"click":"Next Button"})"
                                         "\n" +
                                         Press(3, false) + End(4),
                                     "r.run", error);
    ASSERT_TRUE(equal) << error;
    ASSERT_EQ(equal->presses.size(), 3u);
    EXPECT_TRUE(equal->presses[0].down);
    EXPECT_EQ(equal->presses[1].click, "Next Button");
    EXPECT_FALSE(equal->presses[2].down);
}

// A save file is written below the replay's own data folder: a name that is empty, absolute or
// climbs out of it is refused; a name in a folder of its own is kept.
TEST(RunRecord, SaveFilesStayInTheirFolder) {
    struct Case {
        std::string name;
        bool kept;
    };
    // A leading dot alone is no reason to refuse, as the temporary name shows. "Prog/.." never
    // leaves the folder but names the folder itself, and is refused too.
    for (const Case& c : {Case{"SData.json", true}, Case{"Prog/SData.json", true},
                          Case{"Prog/.SData.json.12-1.tmp", true}, Case{"", false},
                          Case{"/etc/x", false}, Case{"../x", false}, Case{"Prog/../../x", false},
                          Case{"Prog/..", false}, Case{"..", false}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        // "e30=" is base64 for "{}", so the content is valid in each case and only the name
        // decides the outcome.
        auto r = app::ParseRunRecord(Head({{c.name, "e30="}}) + End(2), "r.run", error);
        EXPECT_EQ(bool(r), c.kept) << error;
        if (c.kept) {
            EXPECT_EQ(r->saveFiles.at(c.name), "{}");
        } else {
            EXPECT_NE(error.find("r.run:1: bad save file entry"), std::string::npos) << error;
        }
    }
    std::string error;
    // The name is fine here; the content lacks its padding, leaving three characters where base64
    // needs a multiple of four. It is refused with the same message as a bad name.
    EXPECT_FALSE(app::ParseRunRecord(Head({{"a", "e30"}}) + End(2), "r.run", error));
    EXPECT_NE(error.find("r.run:1: bad save file entry 'a'"), std::string::npos) << error;
}

}  // namespace
