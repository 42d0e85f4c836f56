// The save package's error: a save or profile file that exists but does not read as its
// record (damaged, enciphered with another key, or not text at all). File-system failures
// are std::filesystem::filesystem_error and reach the caller as they are.
#pragma once

#include <stdexcept>
#include <string>

namespace Orvane::GameSaver {

class SaveFileError : public std::runtime_error {
  public:
    SaveFileError(std::string path, const std::string& reason)
        : std::runtime_error(path + ": " + reason), path_(std::move(path)), reason_(reason) {}
    /// The file that could not be read.
    const std::string& path() const { return path_; }
    /// Why, without the path.
    const std::string& reason() const { return reason_; }

  private:
    std::string path_;
    std::string reason_;
};

}  // namespace Orvane::GameSaver
