#pragma once
#include <memory>

namespace hitch::platform {

class Material;

/// The UI shaders: "Hitch/UISprite" draws textures and the procedural sprite shapes
/// (antialiased distance fields chosen per vertex), "Hitch/UISpriteGray" the same in gray.
class UIShaders {
public:
    /// Registers both shaders with the shader library (idempotent).
    static void Register();
    /// The material graphics without their own material use: alpha blended, no depth.
    static const std::shared_ptr<Material>& DefaultMaterial();
    /// A new gray material (what "Shader/UIGray.mat" describes).
    static std::shared_ptr<Material> MakeGrayMaterial();
};

}  // namespace hitch::platform
