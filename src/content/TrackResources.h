// The engine objects the track's assets name, made once per program and shared by every level build:
// the generated platform meshes ("Meshes/Platform/<Shape>/<Part>"), the generated textures
// ("Textures/<Name>"), engine materials built from material files, and track styles bound to all of
// these. A reference that names nothing is reported once (error) and resolves to none, so one bad
// entry of a style leaves the rest of the look in place.
//
// Platform slabs are 1.7 units wide (a landing hits within 0.9 of the centre line), one unit long and
// 0.25 deep; the shapes differ in their corners. A material on "Textures/ColorStrips" samples a narrow
// strip of it at its offset (texture scale kColorStripSample across): the four colours sit 0.25
// apart, so a texture offset of 0.25 is one colour step and a tween between two offsets blends them.
// Main thread only.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/assets/AssetRef.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace sb {

class AssetDatabase;
class LevelDataset;
class StyleSettings;

class TrackResources {
public:
    static constexpr float kPlatformWidth = 1.7f;
    static constexpr float kPlatformLength = 1.0f;
    static constexpr float kPlatformThickness = 0.25f;
    static constexpr float kColorStripSample = 0.02f;

    explicit TrackResources(std::shared_ptr<AssetDatabase> assets) : assets_(std::move(assets)) {}

    MeshPtr Mesh(const AssetRef& ref);
    TexturePtr Texture(const AssetRef& ref);
    MaterialPtr Material(const AssetRef& ref);
    // The track's style with its engine objects bound (bound once per loaded asset); none when the
    // style does not load.
    std::shared_ptr<const StyleSettings> Style(const LevelDataset& track);

private:
    void Report(const std::string& what);

    std::shared_ptr<AssetDatabase> assets_;
    std::map<std::string, MeshPtr, std::less<>> meshes_;
    std::map<std::string, TexturePtr, std::less<>> textures_;
    std::map<std::string, MaterialPtr, std::less<>> materials_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace sb
