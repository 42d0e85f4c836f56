#include "platform/sdk/service_recorder.h"

#include <fstream>
#include <memory>

#include "platform/core/log.h"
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
        *s.log << line.dump() << '\n';
        s.log->flush();
    }
    if (s.keep)
        s.calls.push_back({std::move(service), std::move(method), std::move(args)});
}

void ServiceRecorder::SetKeepInMemory(bool on) {
    S().keep = on;
}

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

bool ServiceRecorder::SetLogFile(const std::filesystem::path& path) {
    auto& s = S();
    s.log.reset();
    if (path.empty())
        return true;
    auto f = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*f) {
        Log::Error("ServiceRecorder: cannot open " + path.string());
        return false;
    }
    s.log = std::move(f);
    return true;
}

bool ServiceRecorder::CloseLogFile() {
    auto& s = S();
    if (!s.log)
        return true;
    s.log->close();
    const bool written = !s.log->fail();
    s.log.reset();
    return written;
}

}  // namespace platform
