/*
 * Joins two path parts with a slash where one is needed, after checking both for NUL.
 */
#include "save/GameSaver/SavePaths.h"

#include <stdexcept>

namespace Orvane::GameSaver {

namespace {
void CheckPathPart(const std::string& part) {
    // c_str() ends at the NUL, so the message shows just the text before it.
    if (part.find('\0') != std::string::npos)
        throw std::invalid_argument("illegal character in path part \"" +
                                    std::string(part.c_str()) + "...\"");
}
}  // namespace

std::string JoinPath(const std::string& first, const std::string& second) {
    CheckPathPart(first);
    CheckPathPart(second);
    // Tested first because front() needs a non-empty string.
    if (second.empty())
        return first;
    if (second.front() == '/' || first.empty())
        return second;
    if (first.back() == '/')
        return first + second;
    return first + "/" + second;
}

}  // namespace Orvane::GameSaver
