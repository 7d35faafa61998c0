/*
 * Registers the component with its world's UiSystem while enabled and takes it out on disable.
 */
#include "platform/ui/UiInputSystem.h"

#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace sb {

void UiInputSystem::OnEnable() {
    UiSystem::Of(GetWorld()).AddInputSystem(*this);
}
void UiInputSystem::OnDisable() {
    UiSystem::Of(GetWorld()).RemoveInputSystem(*this);
}

}  // namespace sb
