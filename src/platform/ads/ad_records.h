#pragma once
// What the ad network reports to the game: loaded adverts, failures and native banner content.

#include <memory>
#include <string>
#include <vector>

#include "platform/handles.h"

namespace hw {

/// A loaded advert, or the advert an open, reward or close event is about.
struct AdResponse {
    std::string response_id;  ///< the id by which the advert is shown
    std::string zone_id;      ///< the zone it was requested for
};

/// A request that loaded nothing.
struct AdRequestError {
    std::string zone_id;  ///< the zone that was requested
    std::string message;  ///< the network's reason, for the log
};

/// A show that failed.
struct AdShowError {
    std::string message;  ///< the network's reason, for the log
};

/// A network start that failed. The game only logs its text form.
struct AdInitError {
    std::vector<std::string> failing_networks;  ///< names of the networks that did not come up
    std::string message;                        ///< the reason

    /// The message, followed by " (failing networks: A, B)" when networks are named.
    std::string to_string() const {
        if (failing_networks.empty()) return message;
        std::string text = message + " (failing networks: ";
        for (std::size_t i = 0; i < failing_networks.size(); ++i) {
            if (i > 0) text += ", ";
            text += failing_networks[i];
        }
        return text + ")";
    }
};

/// The parts of a native banner a tap can land on.
enum class NativeBannerPart { kImage, kHeadline, kCallToAction, kBody };

/// Receives the registrations of one native banner's parts; the network that served the content
/// provides it and decides what a tap on a registered object does.
class NativeBannerRegistrar {
public:
    virtual ~NativeBannerRegistrar() = default;
    /// Records that a tap on `object` counts as a tap on the advert's `part`.
    virtual void register_part(NativeBannerPart part, ObjectRef object) = 0;
};

/// A native banner's texts and pictures, which the game puts into its own interface elements,
/// and the registration of those elements as the advert's clickable parts. Images are picture
/// names or addresses; "" when the advert has none.
struct NativeBannerContent {
    std::string response_id;
    std::string zone_id;
    std::string ad_network;  ///< name of the network that filled the advert
    std::string title;
    std::string description;
    std::string call_to_action_text;
    std::string portrait_image;
    std::string landscape_image;
    std::string icon_image;
    /// Where the registrations go; with none they do nothing.
    std::shared_ptr<NativeBannerRegistrar> registrar;

    /// A tap on `object` counts as a tap on the advert's image.
    void RegisterImagePart(ObjectRef object) const { add(NativeBannerPart::kImage, object); }
    /// A tap on `object` counts as a tap on the advert's headline.
    void RegisterHeadlinePart(ObjectRef object) const { add(NativeBannerPart::kHeadline, object); }
    /// A tap on `object` counts as a tap on the advert's call to action.
    void RegisterCallToActionPart(ObjectRef object) const { add(NativeBannerPart::kCallToAction, object); }
    /// A tap on `object` counts as a tap on the advert's body.
    void RegisterBodyPart(ObjectRef object) const { add(NativeBannerPart::kBody, object); }

private:
    void add(NativeBannerPart part, ObjectRef object) const {
        if (registrar) registrar->register_part(part, object);
    }
};

}  // namespace hw
