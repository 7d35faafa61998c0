// The player's data folder in the browser: an IndexedDB-backed folder (emscripten's IDBFS) that the
// page mounts and reads in before the program starts. Writes go to the in-memory copy first, so every
// save must be pushed to IndexedDB: Watch notices each save of the watched file (an atomic save
// replaces the file, which gives it a new identity) and starts a sync; a save that lands while a sync
// runs starts another once it ends, so the last save always reaches the database.
#pragma once
#include <cstdint>
#include <string>

namespace sb {

class WebStorage {
public:
    // `file` is the one file whose saves are pushed (prefs.json in the data folder).
    explicit WebStorage(std::string file) : file_(std::move(file)) {}

    // Once per frame: starts a sync when the file changed since the last one.
    void Watch();
    // Pushes the folder now (the page is being hidden or closed).
    void SyncNow();

private:
    struct Identity {
        uint64_t inode = 0;
        int64_t size = -1;
        int64_t modified = 0;
        bool operator==(const Identity&) const = default;
    };
    Identity Current() const;

    std::string file_;
    Identity synced_;
    // The first frame always syncs: start-up may have moved a damaged file aside before any save.
    bool first_ = true;
};

}  // namespace sb
