#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace hitch::platform {

class Texture;

/// Shapes the UI shader draws itself (antialiased distance fields), so simple art needs no
/// image files. The numbers are what the shader reads; keep them in step with it.
enum class SpriteShape {
    Texture = 0,
    Circle = 1,
    Ring = 2,
    RoundedRect = 3,
    Heart = 4,
    Hand = 5,
    Star = 6,
    OpenHand = 7
};

/// What an image shows: part of a texture, or a procedural shape with up to two parameters
/// (ring: thickness as a fraction of the radius; rounded rectangle: corner radius as a
/// fraction of the shorter side). Shared by the images that use it.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
    SpriteShape shape = SpriteShape::Texture;
    float param1 = 0, param2 = 0;

    static std::shared_ptr<Sprite> Procedural(SpriteShape shape, float param1 = 0, float param2 = 0);
    /// Parses a procedural sprite name: "circle", "ring:0.25", "roundedRect:0.2", "heart",
    /// "hand", "star", "openHand"; empty for any other text.
    static std::optional<std::shared_ptr<Sprite>> FromProceduralName(const std::string& name);
};

}  // namespace hitch::platform
