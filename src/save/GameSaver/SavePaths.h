// Joining path parts the way the device's file layer does.
#pragma once

#include <string>

namespace Orvane::GameSaver {

/// `first` and `second` with a "/" between them, unless `first` is empty or already ends
/// with one; an empty `second` gives `first`; an absolute `second` replaces `first`. A part
/// holding a character that paths cannot hold (NUL) throws std::invalid_argument.
std::string JoinPath(const std::string& first, const std::string& second);

}  // namespace Orvane::GameSaver
