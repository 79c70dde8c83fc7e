#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace hitch::platform {

class FieldReader;

/// Queue values: lower draws first. Opaque geometry uses 2000, alpha-tested 2450, blended 3000.
namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
}  // namespace RenderQueue

enum class BlendMode { Opaque, Alpha, Additive, Premultiplied };
enum class CullMode { Off, Front, Back };

/// A shader with its parameters: the base colour (`_BaseColor`, also `_Color`), the base
/// texture (`_BaseMap`, also `_MainTex`), extra named colours, floats and textures, and the
/// draw state (blend, depth write, culling, render queue). Renderers sharing one material
/// are drawn together.
class Material final : public Object {
public:
    explicit Material(std::shared_ptr<Shader> shader = nullptr);
    /// A copy with its own parameters (the renderers' per-object material).
    Material(const Material& other);
    ~Material() override;

    const std::shared_ptr<Shader>& GetShader() const { return shader_; }
    /// Null means "Hitch/Lit".
    void SetShader(std::shared_ptr<Shader> shader);

    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    void SetColor(const std::string& property, Color c);
    Color GetColor(const std::string& property) const;
    bool HasProperty(const std::string& property) const;

    /// The `_BaseMap` texture; null samples white.
    const std::shared_ptr<Texture>& MainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<Texture> texture) { mainTexture_ = std::move(texture); }
    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    Vector2 MainTextureScale() const { return mainTextureScale_; }
    void SetMainTextureScale(Vector2 s) { mainTextureScale_ = s; }
    Vector2 MainTextureOffset() const { return mainTextureOffset_; }
    void SetMainTextureOffset(Vector2 o) { mainTextureOffset_ = o; }

    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property) const;
    const std::unordered_map<std::string, float>& Floats() const { return floats_; }
    const std::unordered_map<std::string, Color>& Colors() const { return colors_; }

    /// -1 (the default) takes the queue from the blend mode.
    int RenderQueue() const;
    void SetRenderQueue(int queue) {
        renderQueue_ = queue;
        NoteDrawStateChange();
    }
    BlendMode Blend() const { return blend_; }
    /// Alpha and additive blending turn depth writes off and move the default queue to 3000.
    void SetBlend(BlendMode mode);
    bool IsTransparent() const { return blend_ != BlendMode::Opaque; }
    bool DepthWrite() const { return depthWrite_; }
    void SetDepthWrite(bool write) { depthWrite_ = write; }
    bool DepthTest() const { return depthTest_; }
    void SetDepthTest(bool test) { depthTest_ = test; }
    CullMode Cull() const { return cull_; }
    void SetCull(CullMode mode) { cull_ = mode; }
    /// Texels with alpha below this are discarded (0: off).
    float AlphaCutoff() const { return alphaCutoff_; }
    void SetAlphaCutoff(float cutoff) {
        alphaCutoff_ = cutoff;
        NoteDrawStateChange();
    }
    /// Emission added to the lit colour (lamps, windows at night).
    Color Emission() const { return emission_; }
    void SetEmission(Color c) { emission_ = c; }
    /// Whether renderers with this material cast shadows (opaque materials do by default).
    bool CastsShadows() const { return castShadows_; }
    void SetCastsShadows(bool cast) {
        castShadows_ = cast;
        NoteDrawStateChange();
    }

    /// Identity for batching: stable while the material lives.
    uint32_t BatchKey() const { return batchKey_; }
    /// Changes whenever any material's queue or shadow casting may change, or a material is
    /// destroyed: renderers' cached draws compare one number instead of visiting every material.
    static uint64_t DrawStateEpoch();

    /// Reads a material description from JSON: "shader", "color", "baseMap" (image path under
    /// the assets folder, with or without the leading "Assets/"), "blend" ("Opaque", "Alpha", "Additive",
    /// "Premultiplied"), "renderQueue", "cull", "alphaCutoff", "emission", "castShadows", "floats", "colors".
    /// Throws AssetError naming `file` for bad members.
    static std::shared_ptr<Material> FromJson(const std::string& jsonText, const std::string& file,
                                              const std::string& assetsRoot);
    /// The same members read from an object inside another asset (prefab or scene files).
    static std::shared_ptr<Material> Read(FieldReader& reader, const std::string& assetsRoot);

    /// The shared default lit material (white).
    static const std::shared_ptr<Material>& Default();

protected:
    void OnDestroyRequested() override;

private:
    static void NoteDrawStateChange();

    std::shared_ptr<Shader> shader_;
    Color color_ = Color::white();
    std::shared_ptr<Texture> mainTexture_;
    Vector2 mainTextureScale_ = Vector2::one();
    Vector2 mainTextureOffset_;
    std::unordered_map<std::string, Color> colors_;
    std::unordered_map<std::string, float> floats_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    int renderQueue_ = -1;
    BlendMode blend_ = BlendMode::Opaque;
    bool depthWrite_ = true;
    bool depthTest_ = true;
    CullMode cull_ = CullMode::Back;
    float alphaCutoff_ = 0;
    Color emission_ = Color::black();
    bool castShadows_ = true;
    uint32_t batchKey_;
};

}  // namespace hitch::platform
