/*
 * Keeps the current engine's service calls in two independent places, a log file and a vector in
 * memory. Record feeds whichever of them is on, and the reading methods look only at the vector.
 */
#include "platform/sdk/service_recorder.h"

#include <memory>

#include "platform/core/time.h"

namespace platform {

namespace {
ServiceRecorderState& S() {
    return Engine::Current().State<ServiceRecorderState>();
}
}  // namespace

void ServiceRecorder::Record(std::string service, std::string method, nlohmann::json args) {
    auto& s = S();
    if (s.log) {
        nlohmann::json line = {
            {"service", service}, {"method", method}, {"args", args}, {"t", Time::unscaledTime()}};
        s.log->stream() << line.dump() << '\n';
        s.log->Flush();
    }
    // The moves come last because the log line above still needs the same values.
    if (s.keep)
        s.calls.push_back({std::move(service), std::move(method), std::move(args)});
}

void ServiceRecorder::SetKeepInMemory(bool on) {
    S().keep = on;
}

// Refers to the live vector, so a later Record or Clear changes what the caller sees; CallsOf
// returns copies.
const std::vector<ServiceCall>& ServiceRecorder::Calls() {
    return S().calls;
}

std::vector<ServiceCall> ServiceRecorder::CallsOf(const std::string& service) {
    std::vector<ServiceCall> out;
    for (auto& c : S().calls)
        if (c.service == service)
            out.push_back(c);
    return out;
}

void ServiceRecorder::Clear() {
    S().calls.clear();
}

bool ServiceRecorder::SetLogFile(const std::filesystem::path& path, std::string& error) {
    auto& s = S();
    // Dropped before the new file is opened, so a failed open leaves logging off.
    s.log.reset();
    if (path.empty())
        return true;
    s.log = OutputFile::Open(path, "the analytics log", error, true);
    return s.log != nullptr;
}

bool ServiceRecorder::SetLogFile(const std::filesystem::path& path) {
    std::string error;
    return SetLogFile(path, error);
}

bool ServiceRecorder::CloseLogFile(std::string& error) {
    auto& s = S();
    if (!s.log)
        return true;
    // The result is taken before the file object is destroyed.
    const bool written = s.log->Close(error);
    s.log.reset();
    return written;
}

bool ServiceRecorder::CloseLogFile() {
    std::string error;
    return CloseLogFile(error);
}

}  // namespace platform
