/*
 * Stores a shader's parameters and draw state, and builds materials from JSON. Well-known property
 * names are routed to dedicated fields and other names go to maps, so the named and the direct
 * accessors see the same value. A process-wide epoch counter tells renderers that cached draw
 * decisions may be stale. FromJson parses the text and hands it to Read, which fills a fresh
 * material in an order where later members can override earlier ones.
 */
#include "platform/render/Material.h"

#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/FieldReader.h"

namespace hitch::platform {

namespace {
// Starts at 1, so key 0 is not handed out unless the counter wraps. It is atomic for the same
// reason as the epoch below.
std::atomic<uint32_t> nextBatchKey{1};
std::atomic<uint64_t> drawStateEpoch{0};  // materials are also made on loading threads

bool IsBaseColor(const std::string& p) {
    return p == "_BaseColor" || p == "_Color";
}
bool IsBaseMap(const std::string& p) {
    return p == "_BaseMap" || p == "_MainTex";
}
}  // namespace

Material::Material(std::shared_ptr<Shader> shader) : batchKey_(nextBatchKey++) {
    SetName("Material");
    SetShader(std::move(shader));
}

// Parameters are copied but identity is not: the base is default-constructed and the copy takes a
// new batch key, so it doesn't batch with its source. Textures and shader stay shared through
// their pointers. A new field must be added to this list by hand, or copies will silently get its
// default.
Material::Material(const Material& other)
    : Object(),
      shader_(other.shader_),
      color_(other.color_),
      mainTexture_(other.mainTexture_),
      mainTextureScale_(other.mainTextureScale_),
      mainTextureOffset_(other.mainTextureOffset_),
      colors_(other.colors_),
      floats_(other.floats_),
      textures_(other.textures_),
      renderQueue_(other.renderQueue_),
      blend_(other.blend_),
      depthWrite_(other.depthWrite_),
      depthTest_(other.depthTest_),
      cull_(other.cull_),
      alphaCutoff_(other.alphaCutoff_),
      emission_(other.emission_),
      castShadows_(other.castShadows_),
      batchKey_(nextBatchKey++) {
    SetName(other.Name() + " (Instance)");
}

Material::~Material() = default;

void Material::OnDestroyRequested() {
    MarkDestroyed();
    // Cached draws may still refer to this material, so its destruction has to move the epoch too.
    NoteDrawStateChange();
}

uint64_t Material::DrawStateEpoch() {
    // Relaxed order is enough for a bare change counter, but it publishes no other data: seeing a
    // new epoch doesn't make another thread's field writes visible.
    return drawStateEpoch.load(std::memory_order_relaxed);
}

void Material::NoteDrawStateChange() {
    drawStateEpoch.fetch_add(1, std::memory_order_relaxed);
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    shader_ = shader ? std::move(shader) : Shader::Find("Hitch/Lit");
}

void Material::SetColor(const std::string& property, Color c) {
    if (IsBaseColor(property))
        color_ = c;
    else if (property == "_EmissionColor")
        emission_ = c;
    else
        colors_[property] = c;
}

Color Material::GetColor(const std::string& property) const {
    if (IsBaseColor(property)) return color_;
    if (property == "_EmissionColor") return emission_;
    auto it = colors_.find(property);
    // An unset colour reads as clear, the same as one explicitly set to clear; HasProperty tells
    // the two apart.
    return it == colors_.end() ? Color::clear() : it->second;
}

bool Material::HasProperty(const std::string& property) const {
    // The built-in names are reported whatever the shader is. `_Cutoff` is not among them, and a
    // texture set to null still counts because its key exists.
    return IsBaseColor(property) || IsBaseMap(property) || property == "_EmissionColor" ||
           colors_.count(property) || floats_.count(property) || textures_.count(property);
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
    if (IsBaseMap(property))
        mainTexture_ = std::move(texture);
    else
        textures_[property] = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    if (IsBaseMap(property)) return mainTexture_;
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetFloat(const std::string& property, float value) {
    if (property == "_Cutoff")
        alphaCutoff_ = value;
    else
        floats_[property] = value;
}

float Material::GetFloat(const std::string& property) const {
    if (property == "_Cutoff") return alphaCutoff_;
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

int Material::RenderQueue() const {
    // Zero is a valid explicit queue; just negative values fall through to the derived one. With
    // cutoff 0.5 an opaque material gets 2450 and a blended one 3000, since blending is tested
    // first.
    if (renderQueue_ >= 0) return renderQueue_;
    if (blend_ != BlendMode::Opaque) return RenderQueue::Transparent;
    return alphaCutoff_ > 0 ? RenderQueue::AlphaTest : RenderQueue::Geometry;
}

void Material::SetBlend(BlendMode mode) {
    blend_ = mode;
    // Changing the mode overwrites earlier choices of depth write and shadow casting, so set those
    // after the blend mode.
    depthWrite_ = mode == BlendMode::Opaque;
    castShadows_ = mode == BlendMode::Opaque;
    NoteDrawStateChange();
}

std::shared_ptr<Material> Material::FromJson(const std::string& jsonText, const std::string& file,
                                             const std::string& assetsRoot) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(jsonText);
    } catch (const std::exception& e) {
        // Parser errors are rethrown as AssetError so that callers handle one type that also names
        // the file.
        throw AssetError(file, "", std::string("not valid JSON: ") + e.what());
    }
    if (!json.is_object()) throw AssetError(file, "", "a material must be a JSON object");
    FieldReader reader(json, file, "material");
    return Read(reader, assetsRoot);
}

std::shared_ptr<Material> Material::Read(FieldReader& r, const std::string& assetsRoot) {
    auto material = std::make_shared<Material>();
    std::string shaderName;
    if (r.Read("shader", shaderName)) {
        auto shader = Shader::Find(shaderName);
        // The check must come before SetShader, which would quietly replace a null with the
        // default lit shader.
        if (!shader) r.Fail("shader", "unknown shader '" + shaderName + "'");
        material->SetShader(shader);
    }
    std::string name;
    if (r.Read("name", name)) material->SetName(name);
    r.Read("color", material->color_);
    int blend = 0;
    // Has to run before "castShadows" and "depthWrite" are read, because SetBlend resets both.
    // This way {"blend": "Alpha", "depthWrite": true} ends with depth writes on, while leaving
    // "depthWrite" out keeps them off.
    if (r.ReadEnum("blend", blend, {"Opaque", "Alpha", "Additive", "Premultiplied"}))
        material->SetBlend(static_cast<BlendMode>(blend));
    // Writing the fields directly skips the epoch, which is harmless while no renderer can hold
    // this material yet.
    r.Read("renderQueue", material->renderQueue_);
    r.ReadEnum("cull", material->cull_, {"Off", "Front", "Back"});
    r.Read("alphaCutoff", material->alphaCutoff_);
    r.Read("emission", material->emission_);
    r.Read("castShadows", material->castShadows_);
    r.Read("depthWrite", material->depthWrite_);
    r.Read("textureScale", material->mainTextureScale_);
    r.Read("textureOffset", material->mainTextureOffset_);
    std::string baseMap;
    if (r.Read("baseMap", baseMap)) {
        // "Assets/Game/UI/x.png" and "Game/UI/x.png" both name <assets>/Game/UI/x.png.
        const std::string relative = baseMap.rfind("Assets/", 0) == 0 ? baseMap.substr(7) : baseMap;
        const std::string path = (std::filesystem::path(assetsRoot) / relative).string();
        try {
            material->mainTexture_ = Texture2D::LoadFromFile(path);
        } catch (const std::exception& e) {
            // Reporting through the reader ties a failed image load to the "baseMap" member.
            r.Fail("baseMap", e.what());
        }
    }
    r.ReadObject("floats", [&](FieldReader& f) {
        for (auto& [key, value] : f.Json().items()) {
            float v = 0;
            f.Read(key.c_str(), v);
            // SetFloat routes names, so a "_Cutoff" entry here replaces the "alphaCutoff" read
            // above.
            material->SetFloat(key, v);
        }
    });
    r.ReadObject("colors", [&](FieldReader& f) {
        for (auto& [key, value] : f.Json().items()) {
            Color c;
            f.Read(key.c_str(), c);
            // In the same way "_BaseColor" or "_Color" here overrides "color", and
            // "_EmissionColor" overrides "emission".
            material->SetColor(key, c);
        }
    });
    return material;
}

const std::shared_ptr<Material>& Material::Default() {
    // Built on first use and then shared by all callers, so changing it affects everything that
    // uses it; copy it first to vary one object.
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>();
        m->SetName("Default-Material");
        return m;
    }();
    return material;
}

}  // namespace hitch::platform
