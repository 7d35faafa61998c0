/*
 * Loads aubio at run time and fills a table of function pointers for the analysis code. Get runs
 * Open once and keeps the outcome in a static, so a failed load is not retried and later calls
 * report the same error.
 */
#include "import/AubioLibrary.h"

#include <dlfcn.h>

namespace sb::import {
namespace {

constexpr const char* kLibraryFile = "libaubio.so.5";

struct Loaded {
    AubioLibrary library;
    std::string error;
};

// Fills one slot and records only the first missing name, so later failures do not overwrite it.
template <class F>
bool Resolve(void* handle, const char* name, F& slot, std::string& error) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
    if (!slot && error.empty()) error = std::string(kLibraryFile) + " has no function " + name;
    return slot != nullptr;
}

Loaded Open() {
    Loaded l;
    // RTLD_NOW makes unresolved symbols fail here and not at a later call; RTLD_LOCAL keeps the
    // library's symbols out of the lookup for libraries loaded afterwards.
    void* handle = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        l.error =
            std::string("the beat tracking library could not be loaded (") + (why ? why : kLibraryFile) + ")";
        return l;
    }
    AubioLibrary& a = l.library;
    bool ok = Resolve(handle, "new_aubio_tempo", a.newTempo, l.error);
    // The &= does not short-circuit, so the remaining slots are still looked up after a miss.
    ok &= Resolve(handle, "aubio_tempo_do", a.tempoDo, l.error);
    ok &= Resolve(handle, "aubio_tempo_get_last_s", a.tempoLastS, l.error);
    ok &= Resolve(handle, "del_aubio_tempo", a.delTempo, l.error);
    ok &= Resolve(handle, "new_aubio_onset", a.newOnset, l.error);
    ok &= Resolve(handle, "aubio_onset_do", a.onsetDo, l.error);
    ok &= Resolve(handle, "aubio_onset_get_last_s", a.onsetLastS, l.error);
    ok &= Resolve(handle, "aubio_onset_set_threshold", a.onsetSetThreshold, l.error);
    ok &= Resolve(handle, "aubio_onset_set_minioi_ms", a.onsetSetMinioiMs, l.error);
    ok &= Resolve(handle, "del_aubio_onset", a.delOnset, l.error);
    ok &= Resolve(handle, "new_fvec", a.newFvec, l.error);
    ok &= Resolve(handle, "del_fvec", a.delFvec, l.error);
    if (!ok) l.error = "the beat tracking library is not the expected one: " + l.error;
    return l;
}

}  // namespace

const AubioLibrary* AubioLibrary::Get(std::string& error) {
    static const Loaded loaded = Open();
    // The error text doubles as the failure flag, so Open must leave it empty on success and set
    // it on each failing path.
    if (!loaded.error.empty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace sb::import
