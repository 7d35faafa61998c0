// A reference from one asset to another (a track's style, a collection's entries, a clip, a template):
// a path relative to the assets folder, with '/' between folders. Empty means "none". References are
// resolved by whoever needs the target (the asset database for files, the content layer for meshes,
// materials, sprites and templates), so a record can name engine objects without depending on them.
#pragma once
#include <string>
#include <string_view>

namespace sb {

class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }
    bool Empty() const { return path_.empty(); }
    explicit operator bool() const { return !path_.empty(); }
    // The asset's name: the last path component without its extension ("Skins/Red.json" -> "Red").
    std::string_view Name() const { return NameOf(path_); }

    bool operator==(const AssetRef&) const = default;

    static std::string_view NameOf(std::string_view path);
    // Why `path` cannot name a file inside the assets folder, or an empty string when it can. Paths
    // come from asset files that players and modders may edit, so nothing may leave the folder:
    // no absolute paths, no "..", no backslashes, no empty components, no control characters. (The
    // asset database also refuses a path that leads outside through a symbolic link.)
    static std::string Problem(std::string_view path);

private:
    std::string path_;
};

}  // namespace sb
