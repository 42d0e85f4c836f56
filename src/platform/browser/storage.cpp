#include "platform/browser/storage.h"

#include <emscripten.h>

#include "platform/core/app.h"

namespace platform::browser {

namespace {

// clang-format off
EM_JS(void, nutrun_mount_storage, (const char* dir), {
    var path = UTF8ToString(dir);
    var storage =
        Module.nutrunStorage = {ready : false, syncing : false, again : false, synced : 0};
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
    FS.syncfs(
        true, function(err) {
            if (err)
                console.error('nutrun: cannot read the saves kept in IndexedDB: ' + err);
            storage.ready = true;
        });
});
// clang-format on

// clang-format off
EM_JS(int, nutrun_storage_ready, (), { return Module.nutrunStorage.ready ? 1 : 0; });
// clang-format on

// One copy to IndexedDB at a time; a write during a copy asks for one more after it, so the
// last write is always copied. `synced` counts finished copies (the page's tests wait on it).
// clang-format off
EM_JS(void, nutrun_sync_storage, (), {
    var storage = Module.nutrunStorage;
    if (storage.syncing) {
        storage.again = true;
        return;
    }
    storage.syncing = true;
    function run() {
        FS.syncfs(
            false, function(err) {
                if (err)
                    console.error('nutrun: cannot keep the save in IndexedDB: ' + err);
                if (storage.again) {
                    storage.again = false;
                    run();
                    return;
                }
                storage.syncing = false;
                storage.synced += 1;
            });
    }
    run();
});
// clang-format on

void Sync() {
    nutrun_sync_storage();
}

}  // namespace

void MountStorage() {
    nutrun_mount_storage(kPersistentDir);
    App::SetPersistentDataWrittenHook(Sync);
}

bool StorageReady() {
    return nutrun_storage_ready() != 0;
}

}  // namespace platform::browser
