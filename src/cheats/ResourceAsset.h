// A built-in resource of type T named by its path, loaded from the application's resources on first
// use and kept. A failed load keeps nothing, so the next use tries again.
#pragma once
#include <memory>
#include <string>

#include "platform/assets/AssetDatabase.h"

namespace sb {

template <class T>
class ResourceAsset {
public:
    explicit ResourceAsset(std::string path) : path_(std::move(path)) {}
    ResourceAsset(std::string path, std::string_view name) : path_(std::move(path) + std::string(name)) {}

    const std::string& Path() const { return path_; }
    // The cached resource, else the resource loaded from `resources` (nullptr when it does not load).
    std::shared_ptr<const T> Value(AssetDatabase& resources) {
        if (!asset_) asset_ = resources.LoadResource<T>(path_);
        return asset_;
    }

private:
    std::string path_;
    std::shared_ptr<const T> asset_;
};

}  // namespace sb
