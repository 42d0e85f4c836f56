/*
 * Turns a run into text and back, and supplies the hashes and folder snapshots stored with it.
 * WriteRunRecord puts out the header, the presses in their order and the end line; ParseRunRecord
 * walks the lines in that same order and gives up at the first one that breaks a rule. Save files
 * travel from ReadFolder through base64 text in the header to WriteFolder, so names and bytes have
 * to survive that trip unchanged. Both directions share the format name, the version and the digit
 * table, so a change to one side needs the matching change on the other.
 */
#include "app/autoplay/run_record.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/printable.h"
#include "platform/core/scene_object.h"
#include "platform/serialization/bounded_read.h"
#include "platform/serialization/output_file.h"

namespace app {

namespace {

constexpr const char* kFormat = "nutrun-run";
// The parser accepts this exact number and nothing else, so raising it turns away every record
// written before.
constexpr int kVersion = 1;
/// A record holds the start save and one short line per press; far below this.
constexpr size_t kRecordLimit = 64 * platform::kMegabyte;
/// The largest file of the data folder a record keeps, as large as a save may be.
constexpr size_t kSaveFileLimit = 16 * platform::kMegabyte;
/// The longest run a record holds, as the longest --frames.
constexpr int64_t kMaxFrames = 100000000;
/// Press positions are screen points; anything past this is no screen.
constexpr double kMaxPoint = 1e7;

// A digit's place in this string is its six-bit value: A is 0, a is 26, the digit 0 is 52 and the
// slash is 63. ToBase64 indexes it and FromBase64 searches it, so the order must not change.
constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// JSON strings hold Unicode text while a save may hold any bytes, hence the encoding. Three bytes
// become four digits, and a shorter tail is filled up with '='. Empty input gives an empty string.
std::string ToBase64(const std::string& in) {
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        // The casts to uint8_t keep a byte of 128 or more from being sign-extended over its
        // neighbours' bits.
        uint32_t n = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
        for (int s : {18, 12, 6, 0})
            out += kDigits[(n >> s) & 63];
    }
    // One or two bytes are left over. The single byte "M" is 77, binary 01001101: its top six bits
    // give 19 (T), its last two followed by four zeros give 16 (Q), so the result is "TQ==".
    if (size_t rest = in.size() - i) {
        uint32_t n = uint8_t(in[i]) << 16;
        if (rest == 2)
            n |= uint8_t(in[i + 1]) << 8;
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += rest == 2 ? kDigits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Strict inverse of ToBase64: nothing is skipped, so a line break, a space or a stray character
// makes the whole text invalid. Empty input decodes to an empty string, which is a valid empty
// file and not a failure.
std::optional<std::string> FromBase64(const std::string& in) {
    if (in.size() % 4)
        return std::nullopt;
    std::string out;
    for (size_t i = 0; i < in.size(); i += 4) {
        uint32_t n = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = in[i + k];
            // A zero byte is ruled out first because strchr would find the string's terminator and
            // report it as a digit with the value 64.
            const char* at = c ? std::strchr(kDigits, c) : nullptr;
            // Padding counts only in the last two places of the last group. It still shifts n by
            // six bits, so the bytes before it land where the code below expects them.
            if (c == '=' && i + 4 == in.size() && k >= 2) {
                ++pad;
                n <<= 6;
                continue;
            }
            // A digit after a '=' is refused as well, so "TQ=A" fails.
            if (!at || pad)
                return std::nullopt;
            n = (n << 6) | static_cast<uint32_t>(at - kDigits);
        }
        out += char((n >> 16) & 255);
        // Each '=' takes one byte off the group: "TQ==" has pad 2 and yields one byte, a group
        // with pad 1 yields two.
        if (pad < 2)
            out += char((n >> 8) & 255);
        if (pad < 1)
            out += char(n & 255);
    }
    return out;
}

}  // namespace

// Each byte is mixed in before the multiplication, which wraps modulo 2^64. Passing an earlier
// result as h continues it, so hashing "ab" equals hashing "a" and then "b"; the trace tee relies
// on this to hash line by line.
uint64_t HashBytes(const std::string& bytes, uint64_t h) {
    for (unsigned char c : bytes)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// The result depends on the order in which AllObjects lists the objects, so two runs match only if
// that order matches too.
uint64_t HashTransforms(const platform::Engine& engine) {
    uint64_t h = 1469598103934665603ull;
    for (platform::SceneObject* o : engine.AllObjects()) {
        platform::Vec3 p = o->transform().position();
        platform::Quat q = o->transform().rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
            // The raw bits are hashed, not the value, so the smallest drift shows and even 0.0 and
            // -0.0 differ. A whole 32-bit word goes in per step, so this does not equal HashBytes
            // over the same memory.
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
    }
    return h;
}

std::map<std::string, std::string> ReadFolder(const std::string& dir) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return files;
    // The error code overloads keep a failing walk from throwing: an error ends the loop and the
    // files gathered so far are returned.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        // As bounded as the game's own reads: a save is at most 16 MB.
        std::string bytes;
        // The key is the path relative to dir with forward slashes, the form that WriteFolder
        // joins back to a folder. A file is entered only when its bounded read succeeds.
        if (platform::ReadBoundedFile(it->path(), kSaveFileLimit, bytes))
            files[std::filesystem::relative(it->path(), dir, ec).generic_string()] = bytes;
    }
    return files;
}

// The names must be relative, since joining an absolute path would replace dir altogether.
// Existing files are overwritten, and those written before a failure stay in place.
bool WriteFolder(const std::string& dir, const std::map<std::string, std::string>& files,
                 std::string& error) {
    for (const auto& [name, bytes] : files) {
        std::filesystem::path p = std::filesystem::path(dir) / name;
        std::error_code ec;
        // The error code is not looked at here: if the folder could not be made, opening the file
        // in it fails and the check below reports that.
        std::filesystem::create_directories(p.parent_path(), ec);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + p.string();
            return false;
        }
    }
    return true;
}

bool WriteRunRecord(const std::string& path, const RunRecord& r, std::string& error) {
    nlohmann::json save = nlohmann::json::object();
    for (const auto& [name, bytes] : r.saveFiles)
        save[name] = ToBase64(bytes);
    nlohmann::json head = {{"format", kFormat},
                           {"version", kVersion},
                           {"seed", r.seed},
                           {"scene", r.scene},
                           {"device", r.device},
                           {"editor", r.editor},
                           {"development", r.development},
                           {"buildList", r.buildList},
                           {"save", save}};
    auto file = platform::OutputFile::Open(path, "the run record", error);
    if (!file)
        return false;
    // The stream's state is not checked while writing; a failure after the opening is reported
    // through Close at the end.
    std::ostream& out = file->stream();
    out << head.dump() << "\n";
    // A click is stored by its button name alone, without position or direction. The parser tells
    // the two kinds of line apart by whether "click" is present.
    for (const RecordedPress& p : r.presses)
        out << (p.click.empty() ? nlohmann::json{{"frame", p.frame},
                                                 {"down", p.down},
                                                 {"x", p.position.x},
                                                 {"y", p.position.y}}
                                : nlohmann::json{{"frame", p.frame}, {"click", p.click}})
                   .dump()
            << "\n";
    // The hashes are written as decimal strings, and hashOf refuses a plain JSON number in their
    // place.
    out << nlohmann::json{{"end", true},
                          {"frames", r.frames},
                          {"hash", std::to_string(r.hash)},
                          {"traceHash", std::to_string(r.traceHash)}}
               .dump()
        << "\n";
    return file->Close(error);
}

std::optional<RunRecord> ParseRunRecord(const std::string& text, const std::string& name,
                                        std::string& error) {
    RunRecord r;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool ended = false;
    // Puts the current line number into the error and returns the empty result, so a caller can
    // return it directly. The lambda count uses it for the message alone and returns false.
    auto fail = [&](const std::string& why) -> std::optional<RunRecord> {
        error = name + ":" + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    // Numbers are read whole and in range, as the options are: no sign, fraction or space.
    auto hashOf = [](const nlohmann::json& j, const char* key, uint64_t& out) {
        if (!j.contains(key) || !j[key].is_string())
            return false;
        const std::string& s = j[key].get_ref<const std::string&>();
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The conversion must use up the whole string: "12x" stops at the x and is refused, and a
        // value beyond 64 bits sets ec.
        return !s.empty() && ec == std::errc() && end == s.data() + s.size();
    };
    auto count = [&](const nlohmann::json& j, const char* key, int64_t& out) -> bool {
        if (j.contains(key) && j[key].is_number_integer() && j[key].get<int64_t>() < 0) {
            fail(std::string(key) + " " + std::to_string(j[key].get<int64_t>()) +
                 " is before the start");
            return false;
        }
        if (!j.contains(key) || !j[key].is_number_unsigned() ||
            j[key].get<uint64_t>() > static_cast<uint64_t>(kMaxFrames)) {
            fail(std::string("\"") + key + "\" must be a whole number from 0 to " +
                 std::to_string(kMaxFrames));
            return false;
        }
        out = j[key].get<int64_t>();
        return true;
    };
    while (std::getline(in, line)) {
        ++number;
        if (ended)
            return fail("more after the end of the run");
        // With exceptions turned off, bad text gives a discarded value. A blank line ends up here
        // too, as it is no JSON object.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            return fail("not a JSON object (the file is cut off or damaged)");
        // The at and get calls below throw on an absent field or a wrong type; the handler turns
        // that into an error that still names the line.
        try {
            if (number == 1) {
                if (j.value("format", "") != kFormat)
                    return fail("not a recorded nutrun run");
                // Compared as a whole number: a huge or fractional version must not be
                // converted to an int to find out that it differs.
                if (!j.contains("version") || !j["version"].is_number_integer() ||
                    j["version"].get<int64_t>() != kVersion)
                    return fail("recorded by another version of the format");
                if (!j.contains("seed") || !j["seed"].is_number_unsigned())
                    return fail("\"seed\" must be a whole number from 0 to " +
                                std::to_string(UINT64_MAX));
                r.seed = j["seed"].get<uint64_t>();
                r.scene = j.at("scene").get<std::string>();
                r.device = j.at("device").get<std::string>();
                r.editor = j.at("editor").get<bool>();
                r.development = j.at("development").get<bool>();
                r.buildList = j.at("buildList").get<std::vector<std::string>>();
                for (const auto& [file, bytes] : j.at("save").items()) {
                    auto decoded = FromBase64(bytes.get<std::string>());
                    // WriteFolder joins these names to its folder, so a name that is empty, starts
                    // with a slash or contains ".." anywhere is refused.
                    if (!decoded || file.empty() || file.find("..") != std::string::npos ||
                        file[0] == '/')
                        return fail("bad save file entry '" + platform::Printable(file, 80) + "'");
                    r.saveFiles[file] = *decoded;
                }
            } else if (j.contains("end")) {
                if (!count(j, "frames", r.frames))
                    return std::nullopt;
                if (!hashOf(j, "hash", r.hash) || !hashOf(j, "traceHash", r.traceHash))
                    return fail("the end line needs \"hash\" and \"traceHash\"");
                // Frames count from 0, so a run of 10 frames can hold presses at 0 to 9. Looking
                // at the last press is enough because the order check below keeps frames from
                // going down.
                if (!r.presses.empty() && r.presses.back().frame >= r.frames)
                    return fail("a press at frame " + std::to_string(r.presses.back().frame) +
                                " is not before the end at frame " + std::to_string(r.frames));
                ended = true;
            } else {
                RecordedPress p;
                if (!count(j, "frame", p.frame))
                    return std::nullopt;
                if (j.contains("click")) {
                    p.click = j.at("click").get<std::string>();
                } else {
                    p.down = j.at("down").get<bool>();
                    const nlohmann::json &x = j.at("x"), &y = j.at("y");
                    // The range is tested on the double, before the value is narrowed to a float.
                    auto onScreen = [](const nlohmann::json& v) {
                        return v.is_number() && std::isfinite(v.get<double>()) &&
                               std::fabs(v.get<double>()) <= kMaxPoint;
                    };
                    if (!onScreen(x) || !onScreen(y))
                        return fail("\"x\" and \"y\" must be numbers from -1e7 to 1e7");
                    p.position = {x.get<float>(), y.get<float>()};
                }
                // Equal frames are allowed: several presses may belong to one frame, and the
                // replay delivers them in file order.
                if (!r.presses.empty() && p.frame < r.presses.back().frame)
                    return fail("press at frame " + std::to_string(p.frame) +
                                " comes after one at frame " +
                                std::to_string(r.presses.back().frame) + " (out of order)");
                r.presses.push_back(p);
            }
        } catch (const nlohmann::json::exception&) {
            return fail("missing or wrong field");
        }
    }
    if (number == 0)
        return fail("empty file");
    if (!ended) {
        ++number;
        return fail("the run has no end line (the file is cut off)");
    }
    return r;
}

std::optional<RunRecord> ReadRunRecord(const std::string& path, std::string& error) {
    std::string text;
    if (auto read = platform::ReadBoundedFile(path, kRecordLimit, text); !read) {
        error =
            platform::Printable(path, 200) + ": cannot read the run record (" + read.message + ")";
        return std::nullopt;
    }
    return ParseRunRecord(text, platform::Printable(path, 200), error);
}

}  // namespace app
