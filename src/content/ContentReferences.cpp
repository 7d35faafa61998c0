/*
 * Tests references against the tables of generated names and explains a mismatch in words. The
 * four checks share one convention: an empty string means valid, anything else is the message to
 * report. Meshes, textures and templates are decided by the tables alone; sprites also need a
 * source file under the assets root, so that answer can change with the disk.
 */
#include "content/ContentReferences.h"

#include <system_error>

#include "content/GeneratedNames.h"

namespace sb {
namespace {

std::string Quoted(const AssetRef& ref) {
    return "\"" + ref.Path() + "\"";
}

}  // namespace

std::string ContentReferences::MeshProblem(const AssetRef& ref) const {
    if (ref.Empty()) return "expected a platform mesh, found none";
    std::string_view path = ref.Path();
    if (path.starts_with(generated::kMeshPrefix)) {
        std::string_view rest = path.substr(generated::kMeshPrefix.size());
        // The length test comes first: it keeps the separator index in range and rules out extra
        // text between or after the parts. "Slab/Base" has 4 + 1 + 4 = 9 characters and passes;
        // "Slab/Base/x" has 11 and fails.
        for (std::string_view shape : generated::kPlatformShapes)
            for (std::string_view part : generated::kPlatformParts)
                if (rest.size() == shape.size() + 1 + part.size() && rest.starts_with(shape) &&
                    rest[shape.size()] == '/' && rest.ends_with(part))
                    return {};
    }
    return "expected a generated platform mesh \"Meshes/Platform/<Shape>/<Base|Line|Edge>\" (shapes Slab, "
           "Rounded, Bevel, Pill), found " +
           Quoted(ref);
}

std::string ContentReferences::TextureProblem(const AssetRef& ref) const {
    for (std::string_view name : generated::kTextures)
        if (ref.Path() == name) return {};
    std::string known;
    for (std::string_view name : generated::kTextures)
        known += (known.empty() ? "" : ", ") + std::string(name);
    return "expected a generated texture (" + known + "), found " + Quoted(ref);
}

std::string ContentReferences::SpriteProblem(const AssetRef& ref) const {
    std::string_view path = ref.Path();
    for (const generated::SpriteFamily& family : generated::kSpriteFamilies) {
        // The first family whose prefix matches gives the final answer; later families are not
        // tried.
        if (!path.starts_with(family.prefix)) continue;
        std::string_view name = path.substr(family.prefix.size());
        if (name.empty() || name.find('/') != std::string_view::npos)
            return "expected " + std::string(family.prefix) + "<Name>, found " + Quoted(ref);
        // For example, "Sprites/Cover/Dawn" leaves the name "Dawn" and needs "Styles/Dawn.json".
        std::string source = std::string(family.folder) + std::string(name) + ".json";
        if (!AssetRef::Problem(source).empty()) return "cannot name a source asset: " + Quoted(ref);
        // With an error code the call does not throw, so a file that can't be examined is reported
        // as missing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(root_ / source, ec))
            return "the sprite is drawn from " + source + ", which does not exist";
        return {};
    }
    std::string families;
    for (const generated::SpriteFamily& f : generated::kSpriteFamilies)
        families += (families.empty() ? "" : ", ") + std::string(f.prefix) + "<Name>";
    return "expected a generated sprite (" + families + "), found " + Quoted(ref);
}

std::string ContentReferences::TemplateProblem(const AssetRef& ref) const {
    // Tests whether a kind was found, not which one: the Barrier template carries
    // PlatformType::None and is still valid.
    if (TemplateKind(ref)) return {};
    std::string known;
    for (const auto& t : generated::kTemplates)
        known += (known.empty() ? "" : ", ") + std::string(t.name);
    return "expected a template (" + known + "), found " + Quoted(ref);
}

std::optional<PlatformType> ContentReferences::TemplateKind(const AssetRef& ref) {
    for (const auto& t : generated::kTemplates)
        if (ref.Path() == t.name) return t.kind;
    return std::nullopt;
}

}  // namespace sb
