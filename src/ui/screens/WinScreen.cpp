/*
 * Handles a won run in two steps, each behind its own flag so that a repeated call changes
 * nothing. OnDataSet writes the progress: the score goes to the current track's record, then the
 * level system moves on. InitializeButtons does the presentation, chaining the star tweens by a
 * growing delay that also becomes the length of the score count-up. Both take the run's result
 * from the score manager, and a missing manager skips its part instead of stopping the rest.
 */
#include "ui/screens/WinScreen.h"

#include "economy/CoinsManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/ScoreManager.h"
#include "levels/LevelsSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/UiTweens.h"
#include "services/SoundManager.h"

namespace sb {

namespace {

// The pointer is borrowed from the level config and is null when there is no config or no dataset,
// so callers test it and use it at once.
const LevelDataset* CurrentTrack() {
    const LevelConfig* config = LevelConfig::Instance();
    return config && config->LevelDataset() ? config->LevelDataset().get() : nullptr;
}

}  // namespace

void WinScreen::SetParts(const Parts& parts) {
    _songNameText = Ref<Label>(parts.songNameText);
    _scoreText = Ref<Label>(parts.scoreText);
    _newRecordObject = Ref<GameObject>(parts.newRecordObject);
    _starsImages.clear();
    for (Image* star : parts.starsImages)
        _starsImages.emplace_back(star);
    continueButton_ = Ref<Button>(parts.continueButton);
}

void WinScreen::OnDataSet(const std::any&) {
    if (dataSet_) return;  // the progression is written once, for the won run
    dataSet_ = true;
    World& world = GetWorld();
    const LevelDataset* track = CurrentTrack();
    auto* prefs = world.Service<PreferencesService>();
    const ScoreManager* score = ScoreManager::Instance();
    if (!track || !prefs || !score) {
        Log::Error(
            "WinScreen: no current track, preferences store or score manager; the record is not stored");
    } else if (track->TrySaveNewScore(prefs->Store(), score->ScoreAmount())) {
        newRecord_ = true;
        if (GameObject* badge = _newRecordObject.Get()) {
            badge->SetActive(true);
            // With From() the zero scale is the start and the badge's present scale the end, so it
            // grows to the size it was laid out with.
            tweens::ScaleTo(badge->GetTransform(), Vector3{0, 0, 0}, kRecordPopTime)
                .From()
                .SetEase(Ease::OutElastic);
        }
    }
    // Runs whether or not a record was stored: a win with a lower score still moves the catalogue
    // on.
    if (LevelsSystem* levels = LevelsSystem::Instance()) {
        levels->ClearSelectedLevel();
        levels->TryNextIndexLevel();
    } else {
        Log::Error("WinScreen: no levels system; the catalogue does not advance");
    }
}

void WinScreen::InitializeButtons() {
    if (shown_) return;
    shown_ = true;
    World& world = GetWorld();
    if (Button* c = continueButton_.Get()) c->OnClick().Add(*this, [this] { ShowCharacterScreen(); });
    if (const LevelDataset* track = CurrentTrack())
        if (Label* name = _songNameText.Get()) name->SetText(track->SongName);

    const ScoreManager* score = ScoreManager::Instance();
    const int32_t state = score ? score->ScoreState() : -1;
    float d = kFirstStarDelay;
    // The state is the index of the last star earned: 1 lights stars 0 and 1, and -1, also used
    // without a score manager, lights none.
    for (int32_t i = 0; i <= state && static_cast<size_t>(i) < _starsImages.size(); ++i) {
        Image* star = _starsImages[static_cast<size_t>(i)].Get();
        if (star) {
            tweens::AlphaTo(*star, 1, kStarTime).SetEase(Ease::InSine).SetDelay(d);
            tweens::ScaleTo(star->GetTransform(), kStarStartScale, kStarTime)
                .From()
                .SetEase(Ease::InSine)
                .SetDelay(d)
                .OnComplete([this] {
                    if (SoundManager* sound = SoundManager::Instance(GetWorld()))
                        sound->PlaySound(SoundEnum::Star);
                });
        }
        // Added for an empty star slot too, so the rhythm holds. Three stars start at 0.5, 1.1 and
        // 1.7 s and leave d at 2.3 s, the count-up's length.
        d += kStarInterval;
    }
    countUpTime_ = d;
    const float amount = score ? static_cast<float>(score->ScoreAmount()) : 0.0f;
    TweenEngine::Install(world).Virtual(*this, 0.0f, amount, d, [this](float value) {
        if (Label* text = _scoreText.Get()) text->SetText(NumberText::Integer(int64_t(value)));
    });
    if (CoinsManager* coins = CoinsManager::Instance()) coins->Save();
}

void WinScreen::ShowCharacterScreen() {
    if (GameManager* game = GameManager::Instance()) game->ShowCharacterScreen();
}

// Returns false when the button is missing or not interactable, so the caller can tell that
// nothing was pressed.
bool WinScreen::PressMainAction() {
    Button* c = continueButton_.Get();
    if (!c || !c->IsInteractable()) return false;
    c->Press();
    return true;
}

}  // namespace sb
