#pragma once
// Keeps the registrations of one native banner's parts.

#include <vector>

#include "platform/ads/ad_records.h"

namespace hw {

/// One registered part of a native banner.
struct NativePartRegistration {
    NativeBannerPart part;
    ObjectRef object;
    friend bool operator==(const NativePartRegistration&, const NativePartRegistration&) = default;
};

/// The registrar the engine's networks hand out with native content: it records every
/// registration in order. Shared between the content and the network that served it.
class NativePartRecorder final : public NativeBannerRegistrar {
public:
    void register_part(NativeBannerPart part, ObjectRef object) override {
        registrations_.push_back({part, object});
    }
    /// Every registration in order.
    const std::vector<NativePartRegistration>& registrations() const { return registrations_; }
    /// True when `object` was registered as some part.
    bool contains(const ObjectRef& object) const {
        for (const auto& registration : registrations_)
            if (registration.object == object) return true;
        return false;
    }

private:
    std::vector<NativePartRegistration> registrations_;
};

}  // namespace hw
