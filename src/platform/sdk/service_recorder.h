// Every call the game makes to an outside service (analytics, ads, attribution, social,
// haptics) is recorded here with its arguments: in memory for tests, and appended as JSON lines
// to a log file when one is set (`--analytics-log FILE`). Nothing goes to the network.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/serialization/output_file.h"

namespace platform {

struct ServiceCall {
    std::string service;  // "attribution", "game_analytics", "social", "publisher_analytics",
                          // "ad_mediation", "haptics"
    std::string method;   // e.g. "Start", "NewProgressionEvent"
    nlohmann::json args;  // named arguments; absent optional values are left out
};

class ServiceRecorder {
  public:
    static void Record(std::string service, std::string method,
                       nlohmann::json args = nlohmann::json::object());
    static const std::vector<ServiceCall>& Calls();
    /// Calls of one service, in order.
    static std::vector<ServiceCall> CallsOf(const std::string& service);
    static void Clear();
    /// Whether calls are also kept in memory (on by default, for tests). A program run turns
    /// it off: it has the log file, and a long session would otherwise grow without end.
    static void SetKeepInMemory(bool on);
    /// Appends every later call as one JSON line {"service","method","args","t"} to `path`;
    /// an empty path stops logging. False with `error` when the file cannot be opened (a FIFO
    /// with no reader is not waited on); the caller reports it.
    static bool SetLogFile(const std::filesystem::path& path, std::string& error);
    static bool SetLogFile(const std::filesystem::path& path);
    /// Stops logging to the file; false with `error` when any line since SetLogFile failed to
    /// reach it (a full disk), so the caller can report the log as incomplete.
    static bool CloseLogFile(std::string& error);
    static bool CloseLogFile();
};

/// One engine's recorded calls and log file.
class ServiceRecorderState {
  public:
    std::vector<ServiceCall> calls;
    std::unique_ptr<OutputFile> log;
    bool keep = true;
};

}  // namespace platform
