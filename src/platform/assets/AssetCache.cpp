/*
 * Keeps loaded assets in a two-level map, path first and type second, so one path can hold an
 * entry per type and Evict can drop them together. Each method holds the one mutex while it
 * touches the map.
 */
#include "platform/assets/AssetCache.h"

namespace sb {

std::shared_ptr<const void> AssetCache::Find(std::type_index type, const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(path);
    if (it == entries_.end()) return nullptr;
    auto jt = it->second.find(type);
    return jt == it->second.end() ? nullptr : jt->second;
}

std::shared_ptr<const void> AssetCache::Insert(std::type_index type, const std::string& path,
                                               std::shared_ptr<const void> value) {
    std::lock_guard lock(mutex_);
    // try_emplace leaves an existing entry untouched, so a second loader of the same path and type
    // gets the first one's object back.
    auto [it, inserted] = entries_[path].try_emplace(type, std::move(value));
    return it->second;
}

size_t AssetCache::Evict(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(path);
    if (it == entries_.end()) return 0;
    size_t n = it->second.size();
    entries_.erase(it);
    return n;
}

void AssetCache::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

size_t AssetCache::Size() const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& [path, byType] : entries_)
        n += byType.size();
    return n;
}

}  // namespace sb
