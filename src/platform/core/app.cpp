/*
 * Reads and writes the run settings held by the current engine, which must therefore exist; only
 * the write hook does without one. An empty path is filled in on first read and then kept, so a
 * later change to the environment has no effect unless a setter empties the path again.
 */
#include "platform/core/app.h"

#include <cstdlib>
#include <system_error>

#include "platform/core/engine.h"

#ifndef NUTRUN_ASSETS_DIR
#define NUTRUN_ASSETS_DIR "assets"
#endif

namespace platform {

namespace {
using detail::AppState;
AppState& State() {
    return Engine::Current().state().app;
}

std::filesystem::path DefaultDataDir() {
    // A variable set to an empty string counts as unset; otherwise the result would be a path
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "nutrun";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "nutrun";
    return std::filesystem::temp_directory_path() / "nutrun";
}
}  // namespace

bool App::IsEditor() {
    return State().editor;
}
void App::SetEditor(bool on) {
    State().editor = on;
}
bool App::IsDevelopmentBuild() {
    return State().development;
}
void App::SetDevelopmentBuild(bool on) {
    State().development = on;
}

std::filesystem::path App::PersistentDataPath() {
    AppState& s = State();
    if (s.dataDir.empty())
        s.dataDir = DefaultDataDir();
    std::error_code ec;
    // Failure goes to ec instead of being thrown, and the path is returned either way.
    std::filesystem::create_directories(s.dataDir, ec);
    return s.dataDir;
}
void App::SetPersistentDataPath(std::filesystem::path dir) {
    State().dataDir = std::move(dir);
}

std::filesystem::path App::AssetsPath() {
    AppState& s = State();
    if (s.assetsDir.empty()) {
        if (const char* env = std::getenv("NUTRUN_ASSETS"); env && *env)
            s.assetsDir = env;
        else
            s.assetsDir = NUTRUN_ASSETS_DIR;
    }
    return s.assetsDir;
}
void App::SetAssetsPath(std::filesystem::path dir) {
    State().assetsDir = std::move(dir);
}

namespace {
// Kept outside AppState, so it can be set before an engine exists and outlasts each one.
void (*gPersistentDataWritten)() = nullptr;
}  // namespace

void App::SetPersistentDataWrittenHook(void (*hook)()) {
    gPersistentDataWritten = hook;
}

void App::PersistentDataWritten() {
    if (gPersistentDataWritten)
        gPersistentDataWritten();
}

}  // namespace platform
