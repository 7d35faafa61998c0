// The lucky boxes ("Lucky"), offered after every fifth won track while "LUCKY_BONUS" is raised: the
// shipped amounts shuffled into face-down boxes; the first box is free, each further one costs a
// rewarded advert ("LUCKY_BONUS"), at most eight of them in one showing. Opening the first box lowers
// the flag, so a screen closed before any box is opened is offered again at the next start.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "ui/framework/AnimatedScreen.h"

namespace sb {

class Button;
class GameObject;
class LuckyButton;
class UiGroup;
class UiRect;

class LuckyScreen final : public AnimatedScreen {
public:
    static constexpr std::string_view kKey = "Lucky";
    static constexpr std::string_view kFlagKey = "LUCKY_BONUS";
    static constexpr std::string_view kPlacement = "LUCKY_BONUS";
    static constexpr std::string_view kClosePlacement = "LUCKY_SCREEN_CLOSE";
    static constexpr int kMaxAdverts = 8;

    struct Parts {
        TemplatePtr buttonPrefab;  // carries a LuckyButton and its Button
        UiRect* parent = nullptr;  // the boxes' container
        UiGroup* buttonsCanvas = nullptr;
        GameObject* rwObject = nullptr;  // its Button offers one more box
        GameObject* tipObject = nullptr;
        Button* closeButton = nullptr;
        std::vector<int32_t> rewards;
        float columns = 3;  // boxes per row
        Vector2 cell{300, 300};
    };
    void SetParts(Parts parts);

    std::string_view ScreenKey() const override { return kKey; }
    std::string_view TypeName() const override { return "LuckyScreen"; }

    void ShowRW();
    void RaycastIgnore(bool ignore);
    void Exit();

    // ---- reading ----
    int CountRWs() const { return _countRWs; }
    const std::vector<Ref<LuckyButton>>& Boxes() const { return boxes_; }
    const Parts& GetParts() const { return parts_; }

protected:
    void OnDataSet(const std::any&) override {}
    void InitializeButtons() override;
    void DeinitializeButtons() override {}

private:
    Parts parts_;
    int _countRWs = 0;
    std::vector<Ref<LuckyButton>> boxes_;
    bool wired_ = false;
};

}  // namespace sb
