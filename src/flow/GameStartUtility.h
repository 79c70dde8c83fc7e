#pragma once
#include "platform/async/Task.h"

namespace hitch {

/// The steps of start-up, from an empty start scene to the point where a level can be
/// loaded. Each step is an awaitable task that completes when its work is done or fails
/// with the first error; nothing here catches one.
class GameStartUtility {
public:
    /// How long start-up waits for the social-network SDK before it goes on without it.
    static constexpr float SocialSdkWaitLimit = 3.0f;  ///< seconds, unscaled

    /// Resources, the player data, the game variant, then the rest of start-up.
    static platform::Task<void> StartLoadAsync();
    /// Asks the resource service to initialise (at once in the editor resource mode).
    static platform::Task<void> InitResourceAsync();
    /// Loads the variant setting and constructs GameVariantSystem with the chosen variant.
    static platform::Task<void> GameVariantLoadAsync();
    /// Entity and form groups, settings, tables, the long-lived systems in their fixed
    /// order, the black mask, sounds, advertisement and reporting, and the social SDK wait.
    static platform::Task<void> GameStartUpAsync();
    /// Waits a frame at a time until the social-network SDK is initialised, at most
    /// `limit` seconds of unscaled time; running out is logged and start-up goes on.
    static platform::Task<void> WaitSocialSdkAsync(float limit = SocialSdkWaitLimit);
};

}  // namespace hitch
