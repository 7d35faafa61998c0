// A promotional disc in one of the game's views: it offers one random locked track priced in rewarded
// adverts (never the first track), and after one rewarded advert ("DISK_SONG") opens, selects and
// starts it. With no such track it stays invisible (scale 0). Chooses its track once, on its first
// frame; its button is its own.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sb {

class Button;
class Image;
class Label;
class LevelDataset;
class PreferencesStore;
class UiRect;

class RWDisk final : public Component {
public:
    static constexpr std::string_view kPlacement = "DISK_SONG";

    // Scene configuration.
    void SetParts(Image* artImage, Label* songName);

    const std::shared_ptr<const LevelDataset>& Offered() const { return _levelDataset; }
    // The catalogue indices the disc may offer: from 1 on, not open, priced in adverts.
    static std::vector<size_t> Candidates(const std::vector<std::shared_ptr<const LevelDataset>>& tracks,
                                          const PreferencesStore& prefs);

    std::string_view TypeName() const override { return "RWDisk"; }

protected:
    void Start() override;

private:
    void Init();
    void OnClick();

    Ref<Image> _artImage;
    Ref<Label> _songName;
    Ref<UiRect> _rectTransform;
    Ref<Button> _button;
    std::shared_ptr<const LevelDataset> _levelDataset;
};

}  // namespace sb
