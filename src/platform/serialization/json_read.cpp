/*
 * Keeps the path of field names and indices that a read is inside and puts it into the error
 * message, so Fail has to run before the matching Pop.
 */
#include "platform/serialization/json_read.h"

namespace platform {

std::string JsonReader::Path() const {
    std::string p;
    for (const auto& s : path_) {
        // Index segments join without a dot: "a", "b", "[2]", "c" gives a.b[2].c.
        if (!p.empty() && s[0] != '[')
            p += '.';
        p += s;
    }
    return p;
}

void JsonReader::PushIndex(size_t index) {
    std::string segment = "[";
    segment += std::to_string(index);
    segment += ']';
    path_.push_back(std::move(segment));
}

void JsonReader::Fail(const std::string& message) {
    if (!error_.empty())
        return;
    std::string path = Path();
    error_ = file_ + ": " + (path.empty() ? std::string() : "field '" + path + "': ") + message;
}

}  // namespace platform
