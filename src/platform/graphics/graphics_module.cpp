/*
 * Finds the graphics module beside the running executable, loads it and asks its entry point for
 * the backend. The outcome, backend or error text, is worked out once and then repeated to every
 * caller.
 */
#include "platform/graphics/graphics_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/core/printable.h"

namespace platform::graphics {

namespace {

struct Loaded {
    const Backend* backend = nullptr;
    std::string error;
};

Loaded Load() {
    Loaded r;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.is_absolute()) {
        r.error = "cannot find the program's folder for the graphics module (" +
                  (ec ? ec.message() : exe.string()) + ")";
        return r;
    }
    const std::string path = (exe.parent_path() / kModuleFileName).string();
    // The module stays loaded for the whole process: its code backs every surface it opens.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror may return null, in which case the path stands in as the reason.
        const char* why = ::dlerror();
        r.error = "cannot load the graphics module (" + Printable(why ? why : path, 400) + ")";
        return r;
    }
    using Entry = const Backend* (*)();
    auto entry = reinterpret_cast<Entry>(::dlsym(handle, kModuleEntry));
    // The short circuit keeps a missing symbol from being called; an entry point that returns null
    // ends in the same error.
    if (!entry || !(r.backend = entry())) {
        r.error = "the graphics module " + Printable(path, 200) + " has no backend";
        r.backend = nullptr;
    }
    return r;
}

}  // namespace

const Backend* LoadModule(std::string& error) {
    // call_once makes concurrent first callers wait for a single load. A failure is kept as well:
    // later calls return the same error without trying again.
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.backend)
        error = loaded.error;
    return loaded.backend;
}

}  // namespace platform::graphics
