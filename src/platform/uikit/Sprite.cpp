/*
 * Builds sprites that carry a shape and its numbers instead of a texture. Parsing cuts the name at
 * its first colon, checks the number behind it, matches the shape word and then builds through the
 * same factory that direct callers use.
 */
#include "platform/uikit/Sprite.h"

#include <cstdlib>

namespace hitch::platform {

std::shared_ptr<Sprite> Sprite::Procedural(SpriteShape shape, float param1, float param2) {
    auto s = std::make_shared<Sprite>();
    s->shape = shape;
    s->param1 = param1;
    s->param2 = param2;
    return s;
}

std::optional<std::shared_ptr<Sprite>> Sprite::FromProceduralName(const std::string& name) {
    const auto colon = name.find(':');
    const std::string kind = name.substr(0, colon);
    float param = 0;
    if (colon != std::string::npos) {
        const std::string num = name.substr(colon + 1);
        char* end = nullptr;
        param = std::strtof(num.c_str(), &end);
        // The number must use up the whole suffix: "ring:0.2x" stops early, and "ring:" needs the
        // empty test because strtof then ends where it began.
        if (num.empty() || end != num.c_str() + num.size()) return std::nullopt;
    }
    SpriteShape shape;
    if (kind == "circle")
        shape = SpriteShape::Circle;
    else if (kind == "ring")
        shape = SpriteShape::Ring, param = colon == std::string::npos ? 0.2f : param;
    else if (kind == "roundedRect")
        shape = SpriteShape::RoundedRect, param = colon == std::string::npos ? 0.2f : param;
    else if (kind == "heart")
        shape = SpriteShape::Heart;
    else if (kind == "hand")
        shape = SpriteShape::Hand;
    else if (kind == "openHand")
        shape = SpriteShape::OpenHand;
    else if (kind == "star")
        shape = SpriteShape::Star;
    else
        return std::nullopt;
    // "ring" arrives here with 0.2, "ring:0" keeps its 0, and "circle:3" is accepted with 3 in
    // param1.
    auto s = Procedural(shape, param);
    s->name = name;
    return s;
}

}  // namespace hitch::platform
