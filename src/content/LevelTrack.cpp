/*
 * Builds everything the run is played on and links it by pointers: light and camera, particles,
 * the level root, the fall trigger, the decor and the ball. The templates and styles come from the
 * content service, and ConfigureBuilder copies them into LevelConfig, which lays out the track
 * from them. The particle systems and LevelMovement are made before the objects that point to
 * them. The ball comes last, and only then does the camera follower get its target.
 */
#include "content/LevelTrack.h"

#include "content/GameContentService.h"
#include "content/LevelBall.h"
#include "content/PlatformTemplateTable.h"
#include "content/TrackResources.h"
#include "content/TrackTemplates.h"
#include "gameplay/CameraFollowerX.h"
#include "gameplay/DecorPool.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/LevelMovement.h"
#include "gameplay/TriggerLose.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"

namespace sb {
namespace {

// The templates of the builder's table, by the names it uses; a name without a template is reported.
TemplatePtr Named(const TrackTemplates& templates, const AssetRef& ref) {
    // A missing template is logged and gives null rather than stopping the build. ConfigureBuilder
    // leaves such a platform out of the list, but stores the null for the barrier trigger and the
    // finish.
    if (auto it = templates.platforms.find(ref.Path()); it != templates.platforms.end()) return it->second;
    Log::Error("level scene: no template " + ref.Path());
    return nullptr;
}

// The fields that don't depend on the table are set first, so they are filled even when the table
// fails to load and the function returns early.
void ConfigureBuilder(LevelConfig& level, AssetDatabase& assets, const TrackTemplates& templates) {
    level._spawnDistance = kShippedSpawnDistance;
    level._decalPointPrefab = templates.decalPoint;
    level._decalFootPrefab = templates.decalFoot;
    level._ballPrefab = templates.scoreBall;
    auto table = assets.LoadResource<PlatformTemplateTable>(PlatformTemplateTable::kResourcePath);
    if (!table) return;  // reported by the database; the track then has no platforms
    for (const PrefabPlatform& entry : table->_prefabs)
        if (TemplatePtr t = Named(templates, entry.Prefab)) level._prefabs.push_back({entry.PlatformType, t});
    level._barierTriggerPrefab = Named(templates, table->_barierTriggerPrefab);
    level._finishPrefab = Named(templates, table->_finishPrefab);
}

// A wide, slow haze of glowing streaks far ahead, where the track meets the sky.
ParticleSettings HorizonSettings() {
    ParticleSettings s;
    s.looping = true;
    s.duration = 4;
    // At 7 particles a second living 8 seconds at most, about 56 are alive at once, so the cap of
    // 64 is not reached. Raise the cap along with the rate or the lifetime.
    s.rate = 7;
    s.maxParticles = 64;
    s.lifetimeMin = 5;
    s.lifetimeMax = 8;
    s.speedMin = 0.05f;
    s.speedMax = 0.25f;
    s.sizeMin = 4;
    s.sizeMax = 9;
    s.startColor = Color(1, 1, 1, 0.16f);
    s.endColor = Color(1, 1, 1, 0);
    s.endSizeFactor = 1.4f;
    s.shape = ParticleShape::Sphere;
    s.shapeRadius = 14;
    return s;
}

// Small motes drifting toward the camera around the lane: the sense of speed.
ParticleSettings MoteSettings() {
    ParticleSettings s;
    s.looping = true;
    s.duration = 2;
    // At 28 a second and 4 seconds at most, about 112 motes live at once, under the cap of 160.
    s.rate = 28;
    s.maxParticles = 160;
    s.lifetimeMin = 2.5f;
    s.lifetimeMax = 4;
    s.speedMin = 0.05f;
    s.speedMax = 0.35f;
    s.sizeMin = 0.04f;
    s.sizeMax = 0.11f;
    s.startColor = Color(1, 1, 1, 0.9f);
    s.endColor = Color(1, 1, 1, 0);
    // The pull along -z is what brings the motes to the camera; their own speed is close to
    // nothing. From rest, a pull of 5 covers about 16 units in the shortest life of 2.5 seconds
    // and 40 in the longest of 4. The emitter is about 18 units ahead of the camera.
    s.gravity = {0, 0.05f, -5};
    s.shape = ParticleShape::Sphere;
    s.shapeRadius = 8;
    return s;
}

}  // namespace

void BuildLevelTrack(World& world, const GameContentService& content, Camera& camera) {
    RenderSettings& render = RenderSettings::Of(world);
    render.SetAmbientColor({0.5f, 0.52f, 0.6f, 1});
    render.SetLightDirection({0.35f, -1.0f, 0.6f});
    render.SetLightColor({1.0f, 0.97f, 0.92f, 1});

    // The camera sits behind and above the ball, looks down the lane and eases after its x.
    Transform& cam = camera.GetTransform();
    cam.SetPosition({0, 3.2f, -6.2f});
    cam.SetEulerAngles({15, 0, 0});
    camera.SetFieldOfView(58);
    // Platforms appear 36 units ahead of the ball, about 42 from the camera, so the far plane at
    // 60 doesn't cut them off as they appear.
    camera.SetClipPlanes(0.1f, 60);
    CameraFollowerX& follower = camera.Owner().Add<CameraFollowerX>();
    follower._lerpRate = 4;

    const TrackTemplates& templates = content.TrackObjects();
    AssetDatabase& assets = *content.Assets();

    GameObject& horizon = world.CreateObject("Horizon");
    horizon.GetTransform().SetPosition({0, -2.0f, 46});
    ParticleSystem& horizonPS = horizon.Add<ParticleSystem>(HorizonSettings());
    GameObject& motes = world.CreateObject("Motes");
    motes.GetTransform().SetPosition({0, 1.4f, 12});
    ParticleSystem& motesPS = motes.Add<ParticleSystem>(MoteSettings());

    // The level root: the scroll first, so the builder finds it when it wakes.
    GameObject& root = world.CreateObject("Level");
    LevelMovement& movement = root.Add<LevelMovement>();
    root.Add<AudioSource>().SetBus(AudioBus::Music);  // the track's music
    LevelConfig& level = root.Add<LevelConfig>();
    ConfigureBuilder(level, assets, templates);
    level._horizonPS = &horizonPS;
    level._miniParticlesPS = &motesPS;
    TrackResources& resources = content.Track();
    // The loader keeps a reference to the track resources and not a copy, so the content service
    // must outlive this level.
    level._styleLoader = [&resources](const LevelDataset& track) { return resources.Style(track); };

    GameObject& fall = world.CreateObject("FallTrigger");
    fall.GetTransform().SetPosition({0, -4, 0});
    // A trigger reports the contact without holding the ball up. It lies flat, 4 units below the
    // height of the ball's start, so a ball that drops off the track falls into it.
    fall.Add<BoxCollider>(Vector3{30, 1, 30}).SetTrigger(true);
    fall.Add<TriggerLose>();

    GameObject& decorObject = world.CreateObject("Decor");
    DecorPool& decor = decorObject.Add<DecorPool>();
    decor._count = 10;
    decor._zOffset = 7;
    decor._levelMovement = &movement;
    decor._sourceMaterial = templates.decorMaterial;
    decor._prefab = templates.decor;
    // Four starting offsets a quarter of the texture apart, so one material and one texture can
    // give four different looks.
    decor._materialOffsets = {{0, 0}, {0.25f, 0}, {0.5f, 0}, {0.75f, 0}};

    // The follower was added before there was a ball, and has no target until this line.
    follower._target = &BuildLevelBall(world, content).GetTransform();
}

}  // namespace sb
