// The desktop's sound device: OpenAL (OpenAL Soft on Linux, the web toolchain's OpenAL in a
// browser), fed as a stream of queued buffers from the main thread. It lives in the window
// module beside the renderer, so headless runs and the commands never load the library and a
// headless run never opens a device.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_output.h"

namespace platform::audio {

/// The default device playing mono 16-bit samples at `sampleRate`; null with one line in
/// `error` when there is no device or OpenAL cannot open it.
std::unique_ptr<AudioOutput> OpenOpenAlOutput(int sampleRate, std::string& error);

}  // namespace platform::audio
