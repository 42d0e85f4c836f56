// The state behind the core's static facades (Time, Log, App, Random, Prefs, Trace). Each
// engine owns one, so two engines in one process share none of it and a new one starts clean.
#pragma once

#include "platform/core/app.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"

namespace platform {

struct EngineState {
    detail::TimeState clock;
    detail::LogState log;
    detail::AppState app;
    detail::RandomState random;
    detail::PrefsState prefs;
    detail::TraceState trace;
};

}  // namespace platform
