// A slide: a long platform the ball rolls along. Its end trigger (a PlatformTrigger child) sits at the
// tail and takes the slide's place in the chain (slide -> trigger -> next platform); setting the
// length moves the trigger there and stretches the slide's body to reach it. The body is drawn by
// several mesh filters (base, line, edge), each given the style's mesh of its index.
#pragma once
#include <string_view>
#include <vector>

#include "gameplay/Platform.h"

namespace sb {

class MeshFilter;
class PlatformTrigger;

class PlatformSlide final : public Platform {
public:
    Ref<PlatformTrigger> _trigger;              // configured on the template
    std::vector<Ref<MeshFilter>> _meshFilters;  // configured on the template

    void SetNextPlatform(Platform* platform) override;
    void SetJumpTrigger(PlatformRider& rider) override;
    void SetMeshes(std::span<const MeshPtr> meshes) override;
    void SetMaterial(const MaterialPtr& material) override;
    void SetLength(Vector3 position) override;
    // The slide's tail is its third child (the authoring step reads it), here the trigger.

    std::string_view TypeName() const override { return "PlatformSlide"; }
};

}  // namespace sb
