// Recorded runs on arbitrary bytes: either a record whose numbers are in range and whose presses
// come in frame order before its end, or one error line naming the file and line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/autoplay/run_record.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto record = app::ParseRunRecord(text, "fuzz.run", error);
    if (!record) {
        fuzz::CheckMessage(error);
        if (error.rfind("fuzz.run:", 0) != 0)
            fuzz::Finding("the error does not name the file and line");
        return 0;
    }
    // The program plays as many frames as the record says: never past its --frames bound.
    if (record->frames < 0 || record->frames > 100000000)
        fuzz::Finding("the record's frame count is out of range");
    int64_t last = 0;
    for (const app::RecordedPress& p : record->presses) {
        if (p.frame < last || p.frame >= record->frames)
            fuzz::Finding("a press out of order or past the end");
        last = p.frame;
    }
    for (const auto& [name, bytes] : record->saveFiles)
        if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos)
            fuzz::Finding("a save file entry outside the data folder");
    return 0;
}
