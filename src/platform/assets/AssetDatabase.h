// The asset system: every asset the game loads, read from one assets folder.
//
//   Paths      An AssetRef is a path relative to the assets folder ("Tracks/Dawn.json"). A built-in
//              resource is named by a path without extension under Resources/ ("Module.Ui/ViewsStorage"
//              -> Resources/Module.Ui/ViewsStorage.json), or registered in memory by the content layer
//              (object templates such as "CheatMenuCanvas").
//   Loading    Load<T> reads, parses and validates a JSON asset (T::FromJson) and returns the record or
//              the error; LoadClip decodes an audio clip through the audio module (kept compact: 16-bit
//              samples where the file holds no more). Nothing throws.
//   Cache      A path loads once per type: later loads return the same shared_ptr<const T>. Assets are
//              read-only once loaded, so one object is shared by every user without copies or locks;
//              Unload only drops the cache's reference, holders keep theirs.
//   Async      LoadAsync / LoadClipAsync / StartAsync do the file read, parse and decode on the loading
//              thread; their callback runs on the main thread inside PumpCompletions(), which the
//              frame loop calls once per frame. A failed load completes with nullptr (and one log
//              line); a callback whose guard says its owner is gone is dropped, never called.
//   Decoding   LoadSampleDataInBackground decodes a clip's samples on a decoding thread of its own
//              (also when loads run inline, as they do headless), so a track's music decodes while the
//              loading screen and the menu go on; the samples are published on the main thread when
//              a voice first needs them (see AudioClip), so nothing the game does depends on how
//              fast the thread was. A build without threads decodes at once.
//
// One database per process, owned by the program (not a global). Main thread, except that the cache
// and the worker are safe against the loading thread.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/assets/AssetCache.h"
#include "platform/assets/AssetFile.h"
#include "platform/assets/AssetLoadHandle.h"
#include "platform/assets/AssetRef.h"
#include "platform/assets/AssetSource.h"
#include "platform/assets/AssetWorker.h"
#include "platform/assets/CompletionGuard.h"
#include "platform/assets/JsonReader.h"
#include "platform/assets/LoadResult.h"

namespace sb {

class AudioClip;

class AssetDatabase {
public:
    struct Options {
        AssetWorker::Mode mode = AssetWorker::Mode::Thread;  // Inline: loads run inside the pump
        size_t maxFileBytes = kMaxAssetFileBytes;
    };

    explicit AssetDatabase(std::filesystem::path root);
    AssetDatabase(std::filesystem::path root, Options options);
    // Stops the loading thread; loads still in flight never call back.
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // Serves the references under `folder/` (one path component, e.g. "imported") from `directory`
    // instead of the assets folder: files the player's data folder holds next to the shipped ones.
    // The same rules hold inside it (nothing leads outside `directory`). Call before the first load;
    // the loading thread reads the mounts without a lock.
    void MountFolder(std::string folder, std::filesystem::path directory);

    // ---- start-up ----
    // Checks the assets folder on the loading thread; onStarted(ok) runs in a later pump. A missing
    // folder logs an error and reports false.
    void StartAsync(CompletionGuard guard, std::function<void(bool)> onStarted);
    bool IsStarted() const { return started_; }

    // ---- paths ----
    // The file an AssetRef names, or why it names none (empty, absolute, "..", ...). Nothing leaves the
    // assets folder: a path that leads outside it through a symbolic link is refused too.
    LoadResult<std::filesystem::path> Resolve(const AssetRef& ref) const;
    // "Module.Ui/ViewsStorage" -> "Resources/Module.Ui/ViewsStorage.json".
    static std::string ResourceFile(std::string_view resourcePath);

    // ---- synchronous loads ----
    template <JsonAsset T>
    LoadResult<std::shared_ptr<const T>> Load(const AssetRef& ref);
    // The built-in resource of type T at `resourcePath`: a registered object, else the JSON file under
    // Resources/. Missing: nullptr and one warning line. Malformed or of another type: nullptr and one
    // error line.
    template <class T>
    std::shared_ptr<const T> LoadResource(std::string_view resourcePath);
    // A text asset's contents (not cached; e.g. the toolkit's encrypted key store).
    LoadResult<std::string> ReadText(const AssetRef& ref) const;
    // An audio clip, decoded (sample data resident: a cached clip that every holder has unloaded is
    // decoded again). The caller holds no residency until it calls LoadSampleData (see AudioClip).
    LoadResult<std::shared_ptr<AudioClip>> LoadClip(const AssetRef& ref);

    // ---- asynchronous loads ----
    template <JsonAsset T>
    AssetLoadHandle LoadAsync(const AssetRef& ref, CompletionGuard guard,
                              std::function<void(std::shared_ptr<const T>)> onLoaded);
    // What an asynchronous clip load waits for: the decoded samples (the clip arrives playable), or
    // only the header (the caller then asks for the samples, e.g. LoadSampleDataInBackground).
    enum class ClipData { Decoded, Header };
    AssetLoadHandle LoadClipAsync(const AssetRef& ref, CompletionGuard guard,
                                  std::function<void(std::shared_ptr<AudioClip>)> onLoaded,
                                  ClipData data = ClipData::Decoded);
    // Takes a hold on the clip's sample data and decodes it on the decoding thread when it is neither
    // resident nor on its way (AudioClip::LoadSampleDataInBackground). Main thread.
    bool LoadSampleDataInBackground(const std::shared_ptr<AudioClip>& clip);

    // Runs the completions that are ready. Call once per frame on the main thread.
    size_t PumpCompletions();
    // Pumps until nothing is in flight or the timeout passes (loader screens, tests, tools).
    bool PumpUntilIdle(std::chrono::milliseconds timeout);
    // Loads requested and not yet delivered.
    size_t PendingLoads() const { return requests_.size(); }

    // ---- built-in objects ----
    // Makes `object` the resource at `resourcePath` (templates built in code by the content layer).
    template <class T>
    void RegisterResource(std::string resourcePath, std::shared_ptr<const T> object);

    // ---- cache ----
    void Unload(const AssetRef& ref) { cache_.Evict(ref.Path()); }
    void UnloadResource(std::string_view resourcePath) { cache_.Evict(ResourceFile(resourcePath)); }
    void UnloadAll() { cache_.Clear(); }
    size_t CachedCount() const { return cache_.Size(); }

private:
    using Erased = std::shared_ptr<const void>;
    // Reads one asset file into an object; runs on the loading thread. `logged` is set when the
    // failure was already written to the log by the decoder.
    using Loader = LoadResult<Erased> (*)(const std::filesystem::path& file, const AssetSource& source,
                                          size_t maxBytes, bool& logged);
    using Deliver = std::function<void(Erased)>;

    struct Request {
        CompletionGuard guard;
        Deliver deliver;
        std::shared_ptr<AssetLoadHandle::State> state;
    };

    template <JsonAsset T>
    static LoadResult<Erased> ReadJsonAsset(const std::filesystem::path& file, const AssetSource& source,
                                            size_t maxBytes, bool& logged);
    static LoadResult<Erased> ReadClip(const std::filesystem::path& file, const AssetSource& source,
                                       size_t maxBytes, bool& logged);
    static LoadResult<Erased> ReadClipHeader(const std::filesystem::path& file, const AssetSource& source,
                                             size_t maxBytes, bool& logged);

    LoadResult<Erased> LoadErased(std::type_index type, const std::string& path, Loader loader);
    AssetLoadHandle LoadAsyncErased(std::type_index type, const std::string& path, Loader loader,
                                    CompletionGuard guard, Deliver deliver);
    Erased LoadResourceErased(std::type_index type, std::string_view resourcePath, Loader loader);
    void Complete(uint64_t id, Erased value, const AssetError* error, bool logged);

    std::filesystem::path root_;
    std::map<std::string, std::filesystem::path, std::less<>> mounts_;  // first path component -> folder
    Options options_;
    bool started_ = false;
    AssetCache cache_;
    std::map<std::string, std::pair<std::type_index, Erased>, std::less<>> builtins_;
    std::unordered_map<uint64_t, Request> requests_;  // main thread only
    uint64_t nextRequest_ = 1;
    AssetWorker decoder_{AssetWorker::Mode::Thread};  // sample data decoded in the background
    AssetWorker worker_;  // last: destroyed (and joined) first, while the rest is still alive
};

// ---- templates ----------------------------------------------------------------------------------

template <JsonAsset T>
LoadResult<AssetDatabase::Erased> AssetDatabase::ReadJsonAsset(const std::filesystem::path& file,
                                                               const AssetSource& source, size_t maxBytes,
                                                               bool& /*logged*/) {
    auto text = ReadAssetFile(file, source.file, maxBytes);
    if (!text) return text.Error();
    auto json = ParseJson(text.Value(), source.file);
    if (!json) return json.Error();
    auto record = T::FromJson(json.Value(), source);
    if (!record) return record.Error();
    return Erased(std::make_shared<const T>(std::move(record).Value()));
}

template <JsonAsset T>
LoadResult<std::shared_ptr<const T>> AssetDatabase::Load(const AssetRef& ref) {
    auto r = LoadErased(typeid(T), ref.Path(), &ReadJsonAsset<T>);
    if (!r) return r.Error();
    return std::static_pointer_cast<const T>(r.Value());
}

template <class T>
std::shared_ptr<const T> AssetDatabase::LoadResource(std::string_view resourcePath) {
    Loader loader = nullptr;
    if constexpr (JsonAsset<T>) loader = &ReadJsonAsset<T>;
    return std::static_pointer_cast<const T>(LoadResourceErased(typeid(T), resourcePath, loader));
}

template <JsonAsset T>
AssetLoadHandle AssetDatabase::LoadAsync(const AssetRef& ref, CompletionGuard guard,
                                         std::function<void(std::shared_ptr<const T>)> onLoaded) {
    Deliver deliver;
    if (onLoaded)
        deliver = [cb = std::move(onLoaded)](Erased v) {
            cb(std::static_pointer_cast<const T>(std::move(v)));
        };
    return LoadAsyncErased(typeid(T), ref.Path(), &ReadJsonAsset<T>, std::move(guard), std::move(deliver));
}

template <class T>
void AssetDatabase::RegisterResource(std::string resourcePath, std::shared_ptr<const T> object) {
    builtins_.insert_or_assign(std::move(resourcePath),
                               std::pair{std::type_index(typeid(T)), Erased(std::move(object))});
}

}  // namespace sb
