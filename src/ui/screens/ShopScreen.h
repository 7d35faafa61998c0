// The skin shop ("Shop"): a snapping row of the skins on sale or already won, a preview of the selected
// skin on the ball, buying for coins or rewarded adverts, and wearing. The main menu shows it with
// itself as the data, so the shop can bring the menu back when it closes. A fresh screen is built at
// every show and its row reflects the skins at that moment.
//
// Listing: shop skins always; win-progress skins once open or with their progress complete
// (counter >= cost - 1, offered for a "CLAIM" advert); daily skins only once open.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "ui/framework/AnimatedScreen.h"

namespace sb {

class Button;
class CharacterButton;
class Label;
class MagnetScrollRect;
class MainMenuLink;
class SkinSettings;
class UiRect;

class ShopScreen final : public AnimatedScreen {
public:
    static constexpr std::string_view kKey = "Shop";
    static constexpr std::string_view kClosePlacement = "SHOP_CLOSE";
    static constexpr float kEntryWidth = 233.0f;
    static constexpr float kRowPadding = 866.0f;
    static constexpr float kRowViewport = 1080.0f;  // the row's viewport spans the screen

    struct Parts {
        UiRect* bodyTransform = nullptr;
        MagnetScrollRect* scrollRect = nullptr;
        TemplatePtr characterButtonPrefab;
        UiRect* skinsParent = nullptr;  // its last child stays last (the row's trailing space)
        Label* rwAmountText = nullptr;
        Label* coinsAmountText = nullptr;
        Button* buttonCoins = nullptr;
        Button* buttonRWs = nullptr;
        Button* buttonUse = nullptr;
        Button* closeButton = nullptr;
    };
    void SetParts(Parts parts);

    std::string_view ScreenKey() const override { return kKey; }
    std::string_view TypeName() const override { return "ShopScreen"; }

    void SelectSkin(CharacterButton& button);
    void SetUse();
    void TryBuy();
    void Exit();
    void Hide() override;
    using AnimatedScreen::Hide;

    // ---- reading (tests, the row's entries) ----
    const std::vector<Ref<CharacterButton>>& CharacterButtons() const { return _characterButtons; }
    CharacterButton* SelectedButton() const { return _selectedButton.Get(); }
    CharacterButton* UsedButton() const { return _usedButton.Get(); }
    const Parts& GetParts() const { return parts_; }

protected:
    void OnDataSet(const std::any& data) override;
    void InitializeButtons() override;
    void DeinitializeButtons() override {}

private:
    void OnDragIndex(int index);
    void ClearButtons();
    int IndexOfSkin(const SkinSettings* skin) const;
    int IndexOfButton(const CharacterButton& button) const;
    void WireButtons();
    static bool IsListed(const SkinSettings& skin, World& world);

    Parts parts_;
    Ref<AnimatedScreen> _mainScreen;  // the menu, when it is one (MainMenuLink)
    std::map<std::string, Ref<Button>, std::less<>> _buttonsMap;
    std::vector<Ref<CharacterButton>> _characterButtons;
    Ref<CharacterButton> _usedButton;
    Ref<CharacterButton> _selectedButton;
    bool wired_ = false;
};

}  // namespace sb
