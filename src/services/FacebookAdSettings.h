#pragma once

namespace hitch {

/// Advertiser-tracking switch of the social-network SDK; on this platform it does nothing.
class FacebookAdSettings {
public:
    static void SetAdvertiserTrackingEnabled(bool /*advertiserTrackingEnabled*/) {}
};

}  // namespace hitch
