#pragma once

namespace hitch {

/// The form layers, bottom to top; each is one form-service group named by its number.
struct UiDepth {
    static constexpr int Lowest = 1;
    static constexpr int Control = 2;  ///< driving controls
    static constexpr int Common = 3;   ///< ordinary screens
    static constexpr int Coin = 4;     ///< coin display
    static constexpr int Guide = 5;    ///< first-level guides
    static constexpr int Loading = 6;  ///< loading screen
    static constexpr int Highest = 7;  ///< black mask and input block
    static constexpr int MaxDepthValue = Highest;
};

}  // namespace hitch
