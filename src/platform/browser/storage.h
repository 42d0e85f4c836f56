// The persistent data directory of the browser build: a folder of Emscripten's in-memory file
// system mirrored to the page's IndexedDB (IDBFS). It is filled from IndexedDB before the game
// starts, and every completed save (App::PersistentDataWritten) is copied back at once, so what
// the save package wrote through its atomic write survives a reload.
#pragma once

namespace platform::browser {

/// The folder, "/persistent".
inline constexpr const char* kPersistentDir = "/persistent";

/// Mounts the folder and starts filling it from IndexedDB; installs the write hook.
void MountStorage();
/// True once the folder holds what IndexedDB had (or IndexedDB could not be read: then the
/// game starts on an empty folder, and the page's log says why).
bool StorageReady();

}  // namespace platform::browser
