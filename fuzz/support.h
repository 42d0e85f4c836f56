// What the fuzz targets share: a private copy of the shipped assets (inputs are written into
// it, never into the source tree), a private data directory, and a quiet log.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

/// Makes the private assets and data folders (once per process), points every engine made
/// from then on at them (the environment variables of the defaults) and registers the
/// component types; returns the assets folder.
const std::filesystem::path& PrivateAssets();
const std::filesystem::path& PrivateData();

/// Writes `bytes` to `relative` below the private assets.
void WriteAsset(const std::string& relative, std::string_view bytes);

/// Prints `what` and aborts: libFuzzer keeps the input that broke the target's rule.
[[noreturn]] void Finding(const char* what);

/// Aborts (a finding) when `message` is not one printable line of bounded length, as every
/// error shown to a player or designer must be.
void CheckMessage(const std::string& message);

}  // namespace fuzz
