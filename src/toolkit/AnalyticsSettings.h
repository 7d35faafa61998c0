// Analytics settings of the toolkit: a record with no fields yet, kept so the settings have one
// record per service.
#pragma once

namespace sb {

struct AnalyticsSettings {
    bool operator==(const AnalyticsSettings&) const = default;
};

}  // namespace sb
