/*
 * Builds a row of skin entries, keeps one selected and one marked as used, and turns button
 * presses into buying, wearing or closing. InitializeButtons refills the row and selects the worn
 * skin; a drag arrives through OnDragIndex and selects an entry too. SelectSkin moves the row,
 * decides which button is visible and hands the skin to the skin manager as a preview, while
 * SetUse records it as worn. A purchase ends in a callback that goes on to SetUse once the skin is
 * open. Exit asks the skin manager to return to the worn skin before the panel slides away.
 */
#include "ui/screens/ShopScreen.h"

#include "economy/SkinManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/TouchReceiver.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTweens.h"
#include "ui/screens/CharacterButton.h"
#include "ui/screens/MagnetScrollRect.h"
#include "ui/screens/MainMenuLink.h"
#include "ui/screens/ScreenServices.h"

namespace sb {

namespace {
constexpr std::string_view kUseKey = "USE";
}

void ShopScreen::SetParts(Parts parts) {
    parts_ = std::move(parts);
}

// The old menu reference is cleared first, so data of another kind leaves none behind. The pointer
// form of any_cast gives null instead of throwing, and it matches only an exact
// Ref<AnimatedScreen>: a Ref to a derived screen type would be ignored.
void ShopScreen::OnDataSet(const std::any& data) {
    _mainScreen = {};
    if (const auto* screen = std::any_cast<Ref<AnimatedScreen>>(&data))
        if (dynamic_cast<MainMenuLink*>(screen->Get())) _mainScreen = *screen;
}

bool ShopScreen::IsListed(const SkinSettings& skin, World& world) {
    switch (skin.PlaceClaim()) {
        case PlaceClaim::WinProgress:
            // With a cost of 5 the skin is listed from a counter of 4, one claim short of the
            // price. The subtraction runs in 64 bits, so a cost of 0 gives -1 and cannot wrap.
            return skin.IsOpen(world) || int64_t(skin.RWCounter()) >= int64_t(skin.Cost()) - 1;
        case PlaceClaim::Daily:
            return skin.IsOpen(world);
        case PlaceClaim::Shop:
            break;
    }
    return true;
}

void ShopScreen::WireButtons() {
    // InitializeButtons comes here each time it runs; the flag keeps one subscription per button,
    // since a second one on a buy button could start two purchases for one press.
    if (wired_) return;
    wired_ = true;
    if (Button* b = parts_.buttonUse) b->OnClick().Add(*this, [this] { SetUse(); });
    if (Button* b = parts_.buttonCoins) b->OnClick().Add(*this, [this] { TryBuy(); });
    if (Button* b = parts_.buttonRWs) b->OnClick().Add(*this, [this] { TryBuy(); });
    if (Button* b = parts_.closeButton) b->OnClick().Add(*this, [this] { Exit(); });
    if (MagnetScrollRect* row = parts_.scrollRect)
        row->OnDragIndex.Add(*this, [this](int i) { OnDragIndex(i); });
}

void ShopScreen::InitializeButtons() {
    World& world = GetWorld();
    if (UiRect* body = parts_.bodyTransform) {
        body->SetAnchoredPosition({1080, 0});
        tweens::AnchoredXTo(*body, 0, 0.5f);
    }
    // "Coins" and "RWs" must match the strings SelectSkin derives from the payment mode. The use
    // button is in the map so that ClearButtons hides it with the others, which is also why the
    // map is filled before that call.
    _buttonsMap.clear();
    _buttonsMap.emplace("Coins", Ref<Button>(parts_.buttonCoins));
    _buttonsMap.emplace("RWs", Ref<Button>(parts_.buttonRWs));
    _buttonsMap.emplace(std::string(kUseKey), Ref<Button>(parts_.buttonUse));
    ClearButtons();
    WireButtons();

    // A show after an earlier one on the same object starts from an empty row.
    for (const Ref<CharacterButton>& old : _characterButtons)
        if (CharacterButton* b = old.Get()) world.Destroy(b->Owner());
    _characterButtons.clear();
    // Both references are dropped with the old row, so the next SelectSkin does not call UnSelect
    // on an entry of that row.
    _selectedButton = {};
    _usedButton = {};

    SkinManager* skins = screens::Skins();
    UiRect* parent = parts_.skinsParent;
    if (skins && parent && parts_.characterButtonPrefab) {
        for (const SkinSettingsPtr& skin : skins->AllSkinSettings()) {
            // Skipped skins leave no gap, so an index in the row is not an index in the skin
            // manager's list; IndexOfSkin translates by searching the row.
            if (!skin || !IsListed(*skin, world)) continue;
            GameObject& entry = world.Spawn(parts_.characterButtonPrefab, &parent->GetTransform());
            CharacterButton* button = entry.FindInChildren<CharacterButton>();
            if (!button) {
                world.Destroy(entry);
                continue;
            }
            button->Init(skin, *this);
            // The new entry was added as the last child; moving it to count - 2 puts it just
            // before the trailing one. With two entries and the trailing child already there, the
            // count is now 4, the entry goes to index 2 and the trailing child stays at 3.
            entry.GetTransform().SetSiblingIndex(parent->ChildCount() - 2);
            // Entries sit side by side, one magnet step apart, the first centred in the full-width
            // viewport while the content rests at X = 0.
            const float lead = kRowViewport / 2.0f - kEntryWidth / 2.0f;
            UiRect& r = UiRect::Of(entry);
            r.SetAnchors({0, 0.5f}, {0, 0.5f});
            // The lead is 540 - 116.5 = 423.5, so entry 0 lands at 423.5 + 116.5 = 540, the middle
            // of the viewport, and entry 1 at 773.
            r.SetAnchoredPosition({lead + kEntryWidth * (float(_characterButtons.size()) + 0.5f), 0});
            _characterButtons.emplace_back(button);
        }
    }
    // The content width follows the number of entries really made: five give 5 * 233 + 866 = 2031.
    const int n = int(_characterButtons.size());
    if (parent) parent->SetSize({float(n) * kEntryWidth + kRowPadding, parent->Size().y});
    if (MagnetScrollRect* row = parts_.scrollRect) row->Init(n);

    // IndexOfSkin answers 0 when it finds nothing, which is a valid index only in a row with at
    // least one entry, hence the guard.
    if (n > 0) {
        const int worn = skins ? IndexOfSkin(skins->CurrentSkin().get()) : 0;
        if (MagnetScrollRect* row = parts_.scrollRect) row->MoveToPosition(worn);
        CharacterButton* entry = _characterButtons[size_t(worn)].Get();
        entry->Select();
        _usedButton = Ref<CharacterButton>(entry);
        entry->SetUsed(true);
    }
    screens::PlaySound(world, SoundEnum::Shop);
}

// Skins are matched by name, not by address. A null skin or one without an entry gives 0, the
// first entry, so the result alone does not tell whether the skin was found.
int ShopScreen::IndexOfSkin(const SkinSettings* skin) const {
    if (!skin) return 0;
    for (size_t i = 0; i < _characterButtons.size(); ++i) {
        const CharacterButton* b = _characterButtons[i].Get();
        if (b && b->GetSkinSettings() && b->GetSkinSettings()->Name() == skin->Name()) return int(i);
    }
    return 0;
}

int ShopScreen::IndexOfButton(const CharacterButton& button) const {
    for (size_t i = 0; i < _characterButtons.size(); ++i)
        if (_characterButtons[i].Get() == &button) return int(i);
    return 0;
}

void ShopScreen::ClearButtons() {
    if (Button* use = parts_.buttonUse) use->SetInteractable(true);
    for (auto& [key, button] : _buttonsMap)
        if (Button* b = button.Get()) b->Owner().SetActive(false);
}

void ShopScreen::SelectSkin(CharacterButton& button) {
    // This also makes the use button interactable again; otherwise the disabled state left by the
    // worn skin or by SetUse would carry over to the next skin.
    ClearButtons();
    if (CharacterButton* previous = _selectedButton.Get()) previous->UnSelect();
    _selectedButton = Ref<CharacterButton>(&button);
    const int index = IndexOfButton(button);
    if (MagnetScrollRect* row = parts_.scrollRect) row->MoveToPosition(index);

    const SkinSettingsPtr& skin = button.GetSkinSettings();
    if (!skin) return;
    World& world = GetWorld();
    SkinManager* skins = screens::Skins();
    if (skin->IsOpen(world)) {
        if (Button* use = parts_.buttonUse) {
            use->Owner().SetActive(true);
            if (skins && index == IndexOfSkin(skins->CurrentSkin().get())) use->SetInteractable(false);
        }
    } else {
        // The map's transparent comparator lets find take the string_view without building a
        // string.
        const std::string_view mode = skin->PaymentMode() == PaymentMode::RWs ? "RWs" : "Coins";
        if (auto it = _buttonsMap.find(mode); it != _buttonsMap.end())
            if (Button* b = it->second.Get()) b->Owner().SetActive(true);
        // A skin with counter 2 and cost 5 reads "2/5"; a win-progress skin is one claim from
        // opening, so it shows a word instead.
        if (Label* rw = parts_.rwAmountText)
            rw->SetText(skin->PlaceClaim() == PlaceClaim::WinProgress
                            ? std::string("CLAIM")
                            : std::to_string(skin->RWCounter()) + "/" + std::to_string(skin->Cost()));
        if (Label* coins = parts_.coinsAmountText) coins->SetText("x" + std::to_string(skin->Cost()));
    }
    // This runs for locked skins as well, because browsing previews them; wearing is the separate
    // SetUsedSkin call in SetUse.
    if (skins) skins->ChangeSkin(skin);
}

void ShopScreen::OnDragIndex(int index) {
    if (index < 0 || size_t(index) >= _characterButtons.size()) return;
    if (CharacterButton* entry = _characterButtons[size_t(index)].Get()) entry->Select();
}

void ShopScreen::SetUse() {
    CharacterButton* selected = _selectedButton.Get();
    if (!selected) return;
    // The old mark is removed before the new one is set, so using the entry that is already used
    // still ends with it marked.
    if (CharacterButton* used = _usedButton.Get()) used->SetUsed(false);
    _usedButton = Ref<CharacterButton>(selected);
    selected->SetUsed(true);
    if (SkinManager* skins = screens::Skins(); skins && selected->GetSkinSettings())
        skins->SetUsedSkin(selected->GetSkinSettings()->Name());
    if (Button* use = parts_.buttonUse) use->SetInteractable(false);
}

void ShopScreen::TryBuy() {
    World& world = GetWorld();
    screens::PlaySound(world, SoundEnum::UI);
    CharacterButton* selected = _selectedButton.Get();
    if (!selected || !selected->GetSkinSettings()) return;
    Ref<ShopScreen> self(this);
    Ref<CharacterButton> entry(selected);
    // The callback can come after the shop or the entry is gone, so both are held by Ref and
    // checked. SetUse works on _selectedButton, which may have moved meanwhile, so the bought
    // entry is selected again first. A successful step can leave the skin closed, as with a
    // counter still below the cost, and then it is not worn yet.
    selected->GetSkinSettings()->TryBuy(world, [self, entry] {
        ShopScreen* shop = self.Get();
        CharacterButton* button = entry.Get();
        if (!shop || !button) return;
        button->Select();
        if (button->GetSkinSettings()->IsOpen(shop->GetWorld())) shop->SetUse();
        button->CheckUnlocked();
    });
}

void ShopScreen::Exit() {
    World& world = GetWorld();
    screens::RequestInterstitial(world, kClosePlacement);
    if (SkinManager* skins = screens::Skins()) skins->UpdateCurrentSkin();
    if (auto* menu = dynamic_cast<MainMenuLink*>(_mainScreen.Get())) menu->DoNormalPosition();
    if (UiRect* body = parts_.bodyTransform) {
        Ref<ShopScreen> self(this);
        // The slide takes 0.3 s and the group's fade below 0.2 s, so the fade is over before the
        // screen is hidden.
        tweens::AnchoredXTo(*body, 1080, 0.3f).SetEase(Ease::Linear).OnComplete([self] {
            if (ShopScreen* shop = self.Get()) shop->HideImmediately();
        });
    } else {
        HideImmediately();
    }
    if (MagnetScrollRect* row = parts_.scrollRect) row->MoveToPosition(0);
    if (Animator* animator = MainAnimator()) animator->SetEnabled(false);
    if (UiGroup* group = Owner().Find<UiGroup>()) tweens::AlphaTo(*group, 0, 0.2f);
}

void ShopScreen::Hide() {
    // Touches are switched off before the zoom, so nothing can be pressed during its 0.6 s. Unlike
    // Exit, this path requests no advert and leaves the skin and the menu as they are.
    if (TouchReceiver* receiver = Owner().Find<TouchReceiver>()) receiver->SetEnabled(false);
    Ref<ShopScreen> self(this);
    if (UiRect* body = parts_.bodyTransform) {
        tweens::ScaleTo(body->GetTransform(), 3.5f, 0.6f).SetEase(Ease::InSine).OnComplete([self] {
            if (ShopScreen* shop = self.Get()) shop->HideImmediately();
        });
    } else {
        HideImmediately();
    }
}

}  // namespace sb
