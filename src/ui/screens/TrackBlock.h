// One track of the tracks screen: cover, name, hard badge, best score, stars and a play button when
// the track is playable (the first track, an open track, or the next closed one), or its price and the
// buy button of its payment mode when it is for sale. Decided once at set-up; buying or picking ends in
// a reload that rebuilds everything. The block fades in from transparent.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "economy/PaymentMode.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace sb {

class Button;
class GameObject;
class Image;
class Label;
class LevelDataset;
class TracksScreen;

class TrackBlock final : public Component {
public:
    static constexpr std::string_view kBuyPlacementPrefix = "BUY_TRACK_";
    static constexpr float kReloadDelay = 0.2f;
    // Between the "HARD" tag and the stars after it, in the card's units.
    static constexpr float kTagGap = 14;

    struct Parts {
        Label* songNameText = nullptr;
        Image* songImage = nullptr;
        Button* rwButtonBuy = nullptr;
        Button* coinsButtonBuy = nullptr;
        Button* playButton = nullptr;
        Label* coinsText = nullptr;
        GameObject* starsObject = nullptr;
        std::vector<Image*> starImages;
        Color colorStar = Color::White();
        GameObject* lockObject = nullptr;
        GameObject* scoreRecordObject = nullptr;
        Label* scoreRecordText = nullptr;
        GameObject* isHardObject = nullptr;
        Button* previewButton = nullptr;  // the cover: starts a preview
    };
    void SetParts(Parts parts);

    void Init(std::shared_ptr<const LevelDataset> levelDataset, TracksScreen& tracksScreen, int index);
    void TryBuy();
    void SetSelected();
    void PlaySample();

    // ---- reading ----
    const std::shared_ptr<const LevelDataset>& Dataset() const { return _levelDataset; }
    bool IsPlayable() const { return playable_; }
    const Parts& GetParts() const { return parts_; }

    std::string_view TypeName() const override { return "TrackBlock"; }

protected:
    void Awake() override;
    void Start() override;

private:
    void SetData(const LevelDataset& levelDataset, int index);
    void SuccessBuy();
    void ClearButtons();

    Parts parts_;
    std::map<PaymentMode, Ref<Button>> _paymentModes;
    std::shared_ptr<const LevelDataset> _levelDataset;
    PaymentMode _paymentMode = PaymentMode::Coins;
    int32_t _cost = 0;
    Ref<TracksScreen> _tracksScreen;
    bool playable_ = false;
};

}  // namespace sb
