// The loaded assets by (type, path), so that a path loads once and every user shares the same object.
// Entries are shared_ptr<const T> held as shared_ptr<const void>: a loaded asset is read-only and
// shared by its users (several tracks may name one style, every screen reads the same catalogue);
// dropping it from the cache never pulls it from under a holder, it lives until its last holder lets go.
// Thread-safe: the loading thread inserts, the main thread looks up and evicts.
#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>

namespace sb {

class AssetCache {
public:
    std::shared_ptr<const void> Find(std::type_index type, const std::string& path) const;
    // Stores `value` unless an entry exists already; returns the entry now cached (the older one wins,
    // so two loads racing for one path still hand out a single object).
    std::shared_ptr<const void> Insert(std::type_index type, const std::string& path,
                                       std::shared_ptr<const void> value);
    // Drops every entry of `path` (of any type); returns how many were dropped.
    size_t Evict(const std::string& path);
    void Clear();
    size_t Size() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::map<std::type_index, std::shared_ptr<const void>>> entries_;
};

}  // namespace sb
