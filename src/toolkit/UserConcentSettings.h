// Consent window settings inside the toolkit settings asset: the window's template (by reference) and
// the privacy policy link.
#pragma once
#include <string>

#include "platform/assets/AssetRef.h"

namespace sb {

class UserConcentSettings {
public:
    UserConcentSettings() = default;
    UserConcentSettings(AssetRef userConsentUIPrefab, std::string privacyPolicyLink)
        : _userConsentUIPrefab(std::move(userConsentUIPrefab)),
          _privacyPolicyLink(std::move(privacyPolicyLink)) {}

    const AssetRef& userConsentUIPrefab() const { return _userConsentUIPrefab; }
    const std::string& privacyPolicyLink() const { return _privacyPolicyLink; }

    bool operator==(const UserConcentSettings&) const = default;

private:
    AssetRef _userConsentUIPrefab;
    std::string _privacyPolicyLink;
};

}  // namespace sb
