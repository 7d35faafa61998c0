// A world for the effect and sound service tests: a preferences store over a fresh scratch folder, an
// audio service on a silent device and a recording haptics device, plus small builders of effect
// templates and in-memory clips.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/render/ParticleSystem.h"
#include "support/RecordingHaptics.h"
#include "support/TestScratch.h"

namespace sb::test {

inline std::filesystem::path FreshScratchFolder(const std::string& area) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir =
        sb::test::ScratchRoot() / area / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Owns the world; the services are the world's, reachable through the accessors while it lives.
struct ServicesTestWorld {
    ServicesTestWorld() {
        PreferencesService::Install(world, FreshScratchFolder("services"));
        AudioService::Install(world);
        haptics = &world.InstallService<IHaptics>(std::make_unique<RecordingHaptics>());
    }
    PreferencesStore& Prefs() { return world.Service<PreferencesService>()->Store(); }
    int Vibrations() const { return static_cast<RecordingHaptics*>(haptics)->vibrations; }

    World world;
    IHaptics* haptics = nullptr;
};

// A one-second mono clip of a constant level, named `name` (what the asset name would be).
inline std::shared_ptr<AudioClip> TestClip(const std::string& name) {
    return AudioClip::FromSamples(name, 1, 8000, std::vector<float>(8000, 0.25f));
}

// An effect template: a root particle system (one burst, not playing by itself) turned by
// `eulerDegrees`.
inline TemplatePtr TestEffect(const std::string& name, Vector3 eulerDegrees = {}) {
    return MakeTemplate(name, [eulerDegrees](GameObject& root) {
        root.GetTransform().SetLocalEulerAngles(eulerDegrees);
        ParticleSettings s;
        s.playOnEnable = false;
        s.bursts = {{0.0f, 4}};
        s.maxParticles = 4;
        root.Add<ParticleSystem>(s);
    });
}

}  // namespace sb::test
