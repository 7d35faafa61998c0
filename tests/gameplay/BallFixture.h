// The ball on a test track: TrackFixture's level root (8 units per second) with the ball as the level
// scene builds it (locked rigid body, sphere collider, view, wings, a skin with two blend shapes, the
// movement with a jump curve peaking at 1 in the middle, the steering), a skin manager with two skins, an
// effect service with a PerfectPoint effect, a second of silent music on the level root, and helpers that
// step frame by frame.
#pragma once
#include <functional>
#include <memory>

#include "economy/SkinManager.h"
#include "economy/SkinSettings.h"
#include "gameplay/PlayerInput.h"
#include "gameplay/PlayerMovement.h"
#include "gameplay/TrackFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "services/FXManager.h"
#include "services/FxSettings.h"

namespace sb::testing {

class BallFixture : public TrackFixture {
protected:
    static constexpr float kSpeed = 8;

    static TemplatePtr EffectTemplate(const std::string& name) {
        return MakeTemplate(name, [](GameObject& root) {
            ParticleSettings s;
            s.playOnEnable = false;
            s.bursts = {{0.0f, 4}};
            s.maxParticles = 4;
            root.Add<ParticleSystem>(s);
        });
    }

    // Builds the track over `design` and the ball, and runs the first frame.
    PlayerMovement& BuildBall(std::vector<PlatformSetting> design, float spawnDistance = 40) {
        AudioService::Install(world(), nullptr);
        auto& fx = world().CreateObject("Services").Add<FXManager>();
        auto settings = std::make_shared<FxSettings>();
        settings->fxDatas.resize(4, FxData{AssetRef("Templates/Fx/X"), 1});
        fx.SetSettings(settings, {EffectTemplate("PerfectPoint"), EffectTemplate("Coin"),
                                  EffectTemplate("Finish"), EffectTemplate("Star")});
        Build(std::move(design), {}, spawnDistance);
        music_->SetClip(AudioClip::FromSamples("Music", 1, 8000, std::vector<float>(8000 * 60, 0.0f)));
        {
            World::BuildScope scope(world());
            world().CreateObject("SkinManager").Add<SkinManager>().SetSkins({skinA_, skinB_});
            GameObject& ball = world().CreateObject("Ball");
            body_ = &ball.Add<Rigidbody>();
            ball.Add<SphereCollider>(0.3f).SetCenter({0, 0.3f, 0});
            GameObject& view = world().CreateObject("View", &ball.GetTransform());
            wings_ = &world().CreateObject("Wings", &ball.GetTransform());
            wings_->SetActive(false);
            ball_ = &ball.Add<PlayerMovement>();
            ball_->_jumpCurve = AnimationCurve({{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}});
            ball_->_squeezeCurveUp = AnimationCurve::Linear(0, 0, 1, 1);
            ball_->_squeezeCurveDown = AnimationCurve::Linear(0, 1, 1, 0);
            ball_->_viewT = &view.GetTransform();
            ball_->_wingsObject = wings_;
            ball_->_skinTemplates = [](const SkinSettings& skin) {
                return MakeTemplate(skin.SkinPrefab.Path(), [](GameObject& root) {
                    root.GetWorld()
                        .CreateObject("Sphere", &root.GetTransform())
                        .Add<SkinnedMeshRenderer>(MakeSphere());
                });
            };
            input_ = &ball.Add<PlayerInput>();
        }
        world().StepFrames(1);
        return *ball_;
    }

    static SkinSettingsPtr Skin(const char* look) {
        auto skin = std::make_shared<SkinSettings>();
        skin->SkinPrefab = AssetRef(look);
        return skin;
    }
    SkinSettingsPtr skinA_ = Skin("Looks/A.json");
    SkinSettingsPtr skinB_ = Skin("Looks/B.json");
    SkinnedMeshRenderer* SkinRenderer() { return ball_->SkinRenderer(); }

    GameManager& Game() { return *GameManager::Instance(); }
    Transform& BallT() { return ball_->GetTransform(); }
    float BallY() { return BallT().Position().y; }

    // Steps one frame at a time until `done` holds (at most `maxFrames`); returns the frames stepped.
    int StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        int n = 0;
        while (!done() && n < maxFrames) {
            world().StepFrames(1);
            ++n;
        }
        return n;
    }

    // The platform the ball targets now.
    Platform* Next() { return ball_->NextPlatform(); }

    PlayerMovement* ball_ = nullptr;
    PlayerInput* input_ = nullptr;
    Rigidbody* body_ = nullptr;
    GameObject* wings_ = nullptr;
};

}  // namespace sb::testing
