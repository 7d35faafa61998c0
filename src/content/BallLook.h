// The look of a ball skin as stored in its content file (Skins/Looks/<Name>.json), which a skin names
// as its SkinPrefab: the pattern painted on the generated ball, its two colours, how many times the
// pattern repeats, and the surface's gloss and glow. The shop icon and the win-screen silhouette of
// the skin are drawn from the same file ("Sprites/SkinIcon/<Name>", "Sprites/SkinSilhouette/<Name>").
#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetSource.h"
#include "platform/assets/EnumTable.h"
#include "platform/assets/LoadResult.h"
#include "platform/core/Math.h"

namespace sb {

enum class BallPattern : int32_t {
    Solid = 0,    // one colour; the second colour tints the shading
    Stripes = 1,  // bands around the ball, PatternCount of each colour
    Rings = 2,    // circles around the travel axis
    Dots = 3,     // PatternCount spots of the second colour
    Checker = 4,  // PatternCount x PatternCount squares
    Split = 5,    // two halves
    Spiral = 6,   // PatternCount arms winding from pole to pole
};

inline constexpr EnumName<BallPattern> kBallPatternNames[] = {
    {BallPattern::Solid, "Solid"},   {BallPattern::Stripes, "Stripes"}, {BallPattern::Rings, "Rings"},
    {BallPattern::Dots, "Dots"},     {BallPattern::Checker, "Checker"}, {BallPattern::Split, "Split"},
    {BallPattern::Spiral, "Spiral"},
};

constexpr EnumTable<BallPattern> BallPatternNames() {
    return kBallPatternNames;
}

class BallLook {
public:
    static constexpr int32_t kMaxPatternCount = 16;

    BallPattern Pattern = BallPattern::Solid;
    Color PrimaryColor = Color::White();
    Color SecondaryColor = Color::White();
    int32_t PatternCount = 1;  // 1..kMaxPatternCount
    float Gloss = 0.5f;        // 0 matte .. 1 mirror-like highlight
    float Glow = 0.0f;         // 0 none .. 1 the ball lights itself

    static LoadResult<BallLook> FromJson(const nlohmann::json& json, const AssetSource& source);
    nlohmann::json ToJson() const;

    bool operator==(const BallLook&) const = default;
};

}  // namespace sb
