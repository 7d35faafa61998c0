// The win screen ("Win"), shown 2 s after the finish. When its data is set (once, for the won run) it
// stores the run's score when it beats the track's record (which also opens the track), pops the
// "new record" badge in, and advances the catalogue (the player's pick is cleared, the loop counter
// moves on). When shown it names the track, lights the earned stars one by one (0.5 s, then every
// 0.6 s: alpha in and a scale down from 5, the star sound as each lands), counts the score up over
// the same time (0.5 s plus 0.6 s per star) and saves the wallet. The roulette of the coins picked up
// in the run sits in its place on this screen; its continue button leads to the win-skin screen or
// the next track (GameManager::ShowCharacterScreen).
#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "ui/framework/AnimatedScreen.h"
#include "ui/screens/MainAction.h"

namespace sb {

class Button;
class GameObject;
class Image;
class Label;

class WinScreen final : public AnimatedScreen, public MainAction {
public:
    static constexpr std::string_view kKey = "Win";
    static constexpr float kFirstStarDelay = 0.5f;
    static constexpr float kStarInterval = 0.6f;
    static constexpr float kStarTime = 0.3f;
    static constexpr float kStarStartScale = 5.0f;
    static constexpr float kRecordPopTime = 0.6f;

    struct Parts {
        Label* songNameText = nullptr;
        Label* scoreText = nullptr;
        GameObject* newRecordObject = nullptr;
        std::vector<Image*> starsImages;  // at least three
        Button* continueButton = nullptr;
    };
    void SetParts(const Parts& parts);

    std::string_view ScreenKey() const override { return kKey; }
    std::string_view TypeName() const override { return "WinScreen"; }

    // The continue button: the game manager's ShowCharacterScreen.
    void ShowCharacterScreen();
    bool PressMainAction() override;

    // Whether this run set a new record (known once the data is set).
    bool NewRecord() const { return newRecord_; }
    // The count-up's length: 0.5 s plus 0.6 s per lit star (known once shown).
    float CountUpTime() const { return countUpTime_; }
    Label* ScoreText() const { return _scoreText.Get(); }
    Label* SongNameText() const { return _songNameText.Get(); }
    GameObject* NewRecordObject() const { return _newRecordObject.Get(); }
    Image* Star(size_t i) const { return i < _starsImages.size() ? _starsImages[i].Get() : nullptr; }

protected:
    void OnDataSet(const std::any& data) override;
    void InitializeButtons() override;
    void DeinitializeButtons() override {}

private:
    Ref<Label> _songNameText;
    Ref<Label> _scoreText;
    Ref<GameObject> _newRecordObject;
    std::vector<Ref<Image>> _starsImages;
    Ref<Button> continueButton_;
    bool newRecord_ = false;
    bool dataSet_ = false;
    bool shown_ = false;
    float countUpTime_ = 0;
};

}  // namespace sb
