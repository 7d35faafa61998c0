#include "backends/web/WebStorage.h"

#include <emscripten.h>
#include <sys/stat.h>

namespace sb {
namespace {

// One sync at a time; a request during a sync runs once it ends. The page logs the outcome and counts
// finished syncs (the browser test waits on the count).
void StartSync() {
    // clang-format off
    EM_ASM({
        const s = Module.skybeatStorage || (Module.skybeatStorage = {running: false, again: false, done: 0});
        if (s.running) {
            s.again = true;
            return;
        }
        const run = function() {
            s.running = true;
            s.again = false;
            FS.syncfs(false, function(err) {
                s.running = false;
                if (err) console.error("storage: the progress could not be written to IndexedDB: " + err);
                ++s.done;
                if (s.again) run();
            });
        };
        run();
    });
    // clang-format on
}

}  // namespace

WebStorage::Identity WebStorage::Current() const {
    struct stat st {};
    if (stat(file_.c_str(), &st) != 0) return {};
    return {uint64_t(st.st_ino), int64_t(st.st_size), int64_t(st.st_mtime)};
}

void WebStorage::Watch() {
    const Identity now = Current();
    if (now == synced_ && !first_) return;
    first_ = false;
    synced_ = now;
    StartSync();
}

void WebStorage::SyncNow() {
    synced_ = Current();
    StartSync();
}

}  // namespace sb
