// Scene-wide drawing settings of one world (a World service): the sky material that base cameras clearing
// to the sky draw behind everything, and the light the lit shader uses. `Of(world)` installs it on first use.
#pragma once
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"

namespace sb {

class RenderSettings final : public EngineService {
public:
    static RenderSettings& Of(World& world);

    // The scene's sky (normally a ShaderKind::SkyGradient material); null draws the cameras' background
    // colour.
    const MaterialPtr& Skybox() const { return skybox_; }
    void SetSkybox(MaterialPtr sky) { skybox_ = std::move(sky); }

    Color AmbientColor() const { return ambient_; }
    void SetAmbientColor(Color c) { ambient_ = c; }
    // Direction the scene light shines in (world space, unit length).
    Vector3 LightDirection() const { return lightDirection_; }
    void SetLightDirection(Vector3 d) {
        const Vector3 n = d.Normalized();
        if (n.SqrLength() > 0) lightDirection_ = n;
    }
    Color LightColor() const { return lightColor_; }
    void SetLightColor(Color c) { lightColor_ = c; }

private:
    MaterialPtr skybox_;
    Color ambient_{0.45f, 0.45f, 0.5f, 1.0f};
    Vector3 lightDirection_ = Vector3{0.3f, -1.0f, 0.5f}.Normalized();
    Color lightColor_ = Color::White();
};

}  // namespace sb
