/*
 * Resolves asset references to files, loads them by type through a shared cache and hands
 * asynchronous results to callbacks. A synchronous load runs Resolve, cache lookup, loader and
 * cache insert on the caller's thread. An asynchronous one posts the same steps to worker_, and
 * its result comes back through Complete when the completions are pumped. requests_ ties the two
 * halves together by id and holds the callbacks meanwhile. Clips and JSON resources share these
 * paths and differ in the loader function they pass.
 */
#include "platform/assets/AssetDatabase.h"

#include <algorithm>
#include <optional>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace sb {
namespace {

std::string Shown(const std::string& path) {
    return path.empty() ? "(no asset)" : path;
}

// Compares whole path components, so "/data/assets2/a" is not inside "/data/assets" although the
// text begins the same. The folder itself counts as inside.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

}  // namespace

AssetDatabase::AssetDatabase(std::filesystem::path root) : AssetDatabase(std::move(root), Options{}) {}

AssetDatabase::AssetDatabase(std::filesystem::path root, Options options)
    : root_(std::move(root)), options_(options), worker_(options.mode) {}

AssetDatabase::~AssetDatabase() = default;

// "Music/Intro" becomes "Resources/Music/Intro.json", relative to the assets folder.
std::string AssetDatabase::ResourceFile(std::string_view resourcePath) {
    std::string file = "Resources/";
    file += resourcePath;
    file += ".json";
    return file;
}

// A second mount under the same name replaces the first. Mount before loading starts: Resolve
// reads mounts_ without a lock, and LoadAsyncErased calls it from the worker's job.
void AssetDatabase::MountFolder(std::string folder, std::filesystem::path directory) {
    mounts_[std::move(folder)] = std::move(directory);
}

LoadResult<std::filesystem::path> AssetDatabase::Resolve(const AssetRef& ref) const {
    std::string problem = AssetRef::Problem(ref.Path());
    if (!problem.empty()) return AssetError{Shown(ref.Path()), "", problem};
    const std::filesystem::path* root = &root_;
    std::string_view inside = ref.Path();
    // Only the first path component can name a mount: with "imported" mounted at D,
    // "imported/ab.json" becomes D/ab.json. A path without a slash, or with an unmounted first
    // component, stays under root_.
    if (const size_t slash = inside.find('/'); slash != std::string_view::npos)
        if (auto mount = mounts_.find(inside.substr(0, slash)); mount != mounts_.end()) {
            root = &mount->second;
            inside.remove_prefix(slash + 1);
        }
    std::filesystem::path file = *root / inside;
    // A symbolic link (the file itself or a folder on the way) may point anywhere: what the path really
    // leads to must be inside the assets folder (or the mounted folder) too.
    std::error_code ec;
    const std::filesystem::path realRoot = std::filesystem::canonical(*root, ec);
    if (ec) return file;  // no assets folder: nothing can be read through it
    // weakly_canonical accepts a path whose last parts do not exist, so a missing file passes here
    // and is left for the reader to report.
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
    if (ec || !IsInside(real, realRoot))
        return AssetError{ref.Path(), "", "refused: the path leads outside the assets folder"};
    return file;
}

LoadResult<std::string> AssetDatabase::ReadText(const AssetRef& ref) const {
    auto file = Resolve(ref);
    if (!file) return file.Error();
    return ReadAssetFile(file.Value(), ref.Path(), options_.maxFileBytes);
}

LoadResult<AssetDatabase::Erased> AssetDatabase::LoadErased(std::type_index type, const std::string& path,
                                                            Loader loader) {
    auto file = Resolve(AssetRef(path));
    if (!file) return file.Error();
    // Looked up after Resolve, so a path that Resolve refuses fails even when its asset is cached.
    if (Erased cached = cache_.Find(type, path)) return cached;
    bool logged = false;
    auto loaded = loader(file.Value(), AssetSource{path, std::string(AssetRef::NameOf(path))},
                         options_.maxFileBytes, logged);
    if (!loaded) return loaded.Error();
    // The loader ran without the cache's lock, so a worker may have stored the same asset
    // meanwhile. Returning what Insert gives, not what was just loaded, keeps one shared object.
    return cache_.Insert(type, path, std::move(loaded).Value());
}

AssetLoadHandle AssetDatabase::LoadAsyncErased(std::type_index type, const std::string& path, Loader loader,
                                               CompletionGuard guard, Deliver deliver) {
    uint64_t id = nextRequest_++;
    auto state = std::make_shared<AssetLoadHandle::State>();
    // Registered before the job is posted, so Complete finds the request however soon the job
    // ends.
    requests_.emplace(id, Request{std::move(guard), std::move(deliver), state});
    // The work captures only the path, the loader and this database's thread-safe parts (root,
    // options, cache); the callback stays in requests_ on the main thread.
    worker_.Post([this, type, path, loader, id]() -> AssetWorker::Completion {
        auto file = Resolve(AssetRef(path));
        std::optional<AssetError> error;
        Erased value;
        bool logged = false;
        if (!file) {
            error = file.Error();
        } else if (Erased cached = cache_.Find(type, path)) {
            value = std::move(cached);
        } else {
            auto loaded = loader(file.Value(), AssetSource{path, std::string(AssetRef::NameOf(path))},
                                 options_.maxFileBytes, logged);
            if (loaded)
                value = cache_.Insert(type, path, std::move(loaded).Value());
            else
                error = loaded.Error();
        }
        // The closure owns the value and the error, since the job's locals are gone by the time it
        // runs. Complete gets a pointer into that copy, valid only during the call.
        return [this, id, value = std::move(value), error = std::move(error), logged] {
            Complete(id, value, error ? &*error : nullptr, logged);
        };
    });
    return AssetLoadHandle(state);
}

void AssetDatabase::Complete(uint64_t id, Erased value, const AssetError* error, bool logged) {
    auto it = requests_.find(id);
    if (it == requests_.end()) return;
    // The request leaves requests_ before its callback runs, so a callback that starts another
    // load can change the map freely. The state is set first as well, so a callback that looks at
    // its handle finds it done.
    Request request = std::move(it->second);
    requests_.erase(it);
    request.state->done = true;
    request.state->succeeded = value != nullptr;
    if (error && !logged) Log::Error("[Assets] " + error->Message());
    // The guard is asked at delivery, not at the request. A failed load still calls deliver, with
    // a null value, and its error has been logged even if nobody wants the result any more.
    if (request.deliver && request.guard.Wanted()) request.deliver(std::move(value));
}

void AssetDatabase::StartAsync(CompletionGuard guard, std::function<void(bool)> onStarted) {
    uint64_t id = nextRequest_++;
    // The start itself always lands (IsStarted must be right); only the caller's callback is guarded.
    Deliver deliver = [this, guard = std::move(guard), cb = std::move(onStarted)](Erased ok) {
        started_ = ok != nullptr;
        if (cb && guard.Wanted()) cb(started_);
    };
    requests_.emplace(id, Request{CompletionGuard::Always(), std::move(deliver),
                                  std::make_shared<AssetLoadHandle::State>()});
    worker_.Post([this, id]() -> AssetWorker::Completion {
        std::error_code ec;
        bool ok = std::filesystem::is_directory(root_, ec);
        return [this, id, ok] {
            AssetError error{root_.string(), "", "assets folder not found"};
            // Only whether the pointer is null matters: the deliver callback above turns it into
            // started_ and never reads the bool inside.
            Complete(id, ok ? Erased(std::make_shared<const bool>(true)) : nullptr, ok ? nullptr : &error,
                     false);
        };
    });
}

size_t AssetDatabase::PumpCompletions() {
    return worker_.PumpCompletions();
}

bool AssetDatabase::PumpUntilIdle(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // Loops because a delivered callback may request further loads, which are waited for too. Each
    // round waits only for the time left, and requests still open at the deadline make the result
    // false.
    while (!requests_.empty()) {
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        worker_.WaitIdle(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
        worker_.PumpCompletions();
    }
    return requests_.empty();
}

AssetDatabase::Erased AssetDatabase::LoadResourceErased(std::type_index type, std::string_view resourcePath,
                                                        Loader loader) {
    std::string problem = AssetRef::Problem(resourcePath);
    if (!problem.empty()) {
        Log::Error("[Assets] Resource path \"" + std::string(resourcePath) + "\": " + problem);
        return nullptr;
    }
    // Built-in resources win over files. One of the wrong type ends the lookup instead of falling
    // back to a file of the same name.
    if (auto it = builtins_.find(resourcePath); it != builtins_.end()) {
        if (it->second.first == type) return it->second.second;
        Log::Error("[Assets] Resource " + std::string(resourcePath) + " is not of the requested type");
        return nullptr;
    }
    std::string file = ResourceFile(resourcePath);
    std::error_code ec;
    // Without a loader the type can only come from builtins_, so no file is tried. An absent
    // resource is a warning, while one that exists but does not load is an error.
    if (!loader || !std::filesystem::exists(root_ / file, ec)) {
        Log::Warning("[Assets] Resource not found: " + std::string(resourcePath) + " (looked for " + file +
                     ")");
        return nullptr;
    }
    auto loaded = LoadErased(type, file, loader);
    if (!loaded) {
        Log::Error("[Assets] " + loaded.Error().Message());
        return nullptr;
    }
    return loaded.Value();
}

namespace {

// A music asset's file opened as a clip: its samples or only its header.
LoadResult<std::shared_ptr<const void>> OpenClipAsset(const std::filesystem::path& file,
                                                      const AssetSource& source, AudioClip::Load load,
                                                      bool& logged) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return AssetError{source.file, "", "file not found"};
    std::string ext = file.extension().string();
    // extension() includes the dot, so ".ogg" is passed to CanDecode as "ogg".
    if (!ext.empty()) ext.erase(0, 1);
    if (!AudioClip::CanDecode(ext))
        return AssetError{source.file, "",
                          "expected an audio file (wav, flac, ogg...), found \"." + ext + "\""};
    auto clip = AudioClip::Open(file, load, AudioClip::Storage::Compact);
    if (!clip) {
        logged = true;  // the decoder has written the reason
        return AssetError{source.file, "",
                          load == AudioClip::Load::HeaderOnly ? "cannot read the audio file"
                                                              : "cannot decode the audio file"};
    }
    // The type is erased from a pointer to AudioClip, which is what makes the static_pointer_cast
    // back to AudioClip in LoadClip and LoadClipAsync valid.
    return std::shared_ptr<const void>(std::shared_ptr<const AudioClip>(std::move(clip)));
}

}  // namespace

// The byte limit given to loaders is not applied to audio files.
LoadResult<AssetDatabase::Erased> AssetDatabase::ReadClip(const std::filesystem::path& file,
                                                          const AssetSource& source, size_t /*maxBytes*/,
                                                          bool& logged) {
    return OpenClipAsset(file, source, AudioClip::Load::Samples, logged);
}

LoadResult<AssetDatabase::Erased> AssetDatabase::ReadClipHeader(const std::filesystem::path& file,
                                                                const AssetSource& source,
                                                                size_t /*maxBytes*/, bool& logged) {
    return OpenClipAsset(file, source, AudioClip::Load::HeaderOnly, logged);
}

LoadResult<std::shared_ptr<AudioClip>> AssetDatabase::LoadClip(const AssetRef& ref) {
    // ReadClipHeader's clips are cached under the same type and path, so this may return one
    // without samples; MakeResident below then decodes it on the caller's thread.
    auto r = LoadErased(typeid(AudioClip), ref.Path(), &ReadClip);
    if (!r) return r.Error();
    // Clips are created mutable (their sample data is loaded and unloaded on demand) and only held
    // as const inside the cache.
    auto clip = std::const_pointer_cast<AudioClip>(std::static_pointer_cast<const AudioClip>(r.Value()));
    // A cached clip whose holders have all unloaded it is decoded again: what LoadClip hands out plays.
    if (!clip->MakeResident()) return AssetError{ref.Path(), "", "cannot decode the audio file"};
    return clip;
}

AssetLoadHandle AssetDatabase::LoadClipAsync(const AssetRef& ref, CompletionGuard guard,
                                             std::function<void(std::shared_ptr<AudioClip>)> onLoaded,
                                             ClipData data) {
    // Without a callback deliver stays empty and Complete skips it, but the clip still ends up in
    // the cache, so such a call works as a preload.
    Deliver deliver;
    if (onLoaded)
        deliver = [cb = std::move(onLoaded), data](Erased v) {
            // After a failed load the pointer is null and is passed on as such, so the callback
            // must check it. With a header-only request the samples are not decoded here.
            auto clip =
                std::const_pointer_cast<AudioClip>(std::static_pointer_cast<const AudioClip>(std::move(v)));
            // As in LoadClip: a cached clip unloaded by all its holders is decoded again (the decoder
            // logs a failure).
            if (clip && data == ClipData::Decoded && !clip->MakeResident()) clip = nullptr;
            cb(std::move(clip));
        };
    // Either way the cache holds one clip per path: a header read now and decoded later is the same
    // object a decoded load hands out.
    return LoadAsyncErased(typeid(AudioClip), ref.Path(),
                           data == ClipData::Decoded ? &ReadClip : &ReadClipHeader, std::move(guard),
                           std::move(deliver));
}

bool AssetDatabase::LoadSampleDataInBackground(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return false;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return clip->LoadSampleDataInBackground({});  // no threads: decoded at once
#else
    return clip->LoadSampleDataInBackground([this](std::function<void()> job) {
        // The decode goes to decoder_ and is not entered in requests_, so it does not queue behind
        // the loads on worker_ and PumpUntilIdle does not wait for it.
        decoder_.Post([job = std::move(job)]() -> AssetWorker::Completion {
            job();
            return {};
        });
    });
#endif
}

}  // namespace sb
