// Factories and field readers of the render components for prefab and scene files.
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFile.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"

namespace hitch::platform {

namespace {

// Accepts three forms: an "Assets/" path, the name of a primitive, or an object with a primitive
// name and its dimensions. The indexing of the const JSON needs the key to exist, so the caller
// checks Has first, as MeshFilter::Read does.
std::shared_ptr<Mesh> ReadMesh(FieldReader& r, const char* field) {
    const nlohmann::json& j = r.Json()[field];
    std::string name;
    // A mesh file of the assets folder ("Assets/Game/.../x.mesh"), shared by its users.
    if (j.is_string() && j.get<std::string>().rfind("Assets/", 0) == 0) {
        std::shared_ptr<Mesh> mesh;
        ReadAssetReference(r, field, mesh);
        return mesh;
    }
    // Paths have returned above, so a string that gets here is a primitive name. This form carries
    // no dimensions; the object form below is the one that sets them.
    if (j.is_string()) {
        r.Read(field, name);
        auto mesh = Mesh::CreatePrimitive(name);
        if (!mesh) r.Fail(field, "unknown mesh '" + name + "'");
        return mesh;
    }
    std::shared_ptr<Mesh> mesh;
    // ReadObject hands the nested object to the lambda, which fills mesh through its capture.
    r.ReadObject(field, [&](FieldReader& m) {
        if (!m.Read("primitive", name)) m.Fail("primitive", "a mesh needs a primitive name");
        Vector3 size = Vector3::one();
        // One set of locals serves the different shapes, and their values stand for fields the
        // object leaves out. A few shapes have defaults of their own, chosen with Has: without a
        // height a Cylinder or Capsule gets 2 while a Cone gets 1, and a RoundedBox gets radius
        // 0.1 and 3 segments instead of 0.5 and 16.
        float radius = 0.5f, height = 1.0f, width = 10, depth = 10, spacing = 1;
        int segments = 16, rings = 12, subdivisions = 1;
        m.Read("size", size);
        m.Read("radius", radius);
        m.Read("height", height);
        m.Read("width", width);
        m.Read("depth", depth);
        m.Read("spacing", spacing);
        m.Read("segments", segments);
        m.Read("rings", rings);
        m.Read("subdivisions", subdivisions);
        if (name == "Box" || name == "Cube")
            mesh = Mesh::CreateBox(size);
        else if (name == "Cylinder")
            mesh = Mesh::CreateCylinder(radius, m.Has("height") ? height : 2.0f, segments);
        else if (name == "Cone")
            mesh = Mesh::CreateCone(radius, height, segments);
        else if (name == "Sphere")
            mesh = Mesh::CreateSphere(radius, segments, rings);
        else if (name == "Capsule")
            mesh = Mesh::CreateCapsule(radius, m.Has("height") ? height : 2.0f, segments);
        else if (name == "Plane")
            mesh = Mesh::CreatePlane(width, depth, subdivisions);
        else if (name == "Grid") {
            // The check sits in this branch because the grid alone uses spacing; a Box with
            // spacing 0 still loads.
            if (spacing <= 0) m.Fail("spacing", "must be positive");
            mesh = Mesh::CreateGrid(width, depth, spacing);
        } else if (name == "RoundedBox")
            mesh = Mesh::CreateRoundedBox(size, m.Has("radius") ? radius : 0.1f,
                                          m.Has("segments") ? segments : 3);
        else if (name == "Quad")
            mesh = Mesh::CreateQuad();
        else
            m.Fail("primitive", "unknown mesh '" + name + "'");
    });
    return mesh;
}

// Shared by MeshRenderer and ParticleSystem. Materials are collected into one list first,
// "material" ahead of the elements of "materials", so a file with one of the former and two of the
// latter yields three, in that order.
void ReadRendererCommon(Renderer& renderer, FieldReader& r) {
    // A material is written in place (an object) or named by asset path ("Assets/Game/...mat").
    std::vector<std::shared_ptr<Material>> materials;
    const std::string& root = AssetDatabase::Root();
    auto one = [&](const nlohmann::json& value, const std::string& path) {
        if (value.is_string()) {
            // ReadAssetReference looks a value up by field name, but an array element has none, so
            // the path string is wrapped in an object with a single field. The wrapper stays in
            // scope as long as the reader made from it.
            nlohmann::json wrapper = {{"material", value}};
            FieldReader w = r.Child(wrapper, path);
            std::shared_ptr<Material> m;
            ReadAssetReference(w, "material", m);
            materials.push_back(m);
        } else if (value.is_object()) {
            FieldReader m = r.Child(value, path);
            materials.push_back(Material::Read(m, root));
        } else {
            r.Fail(path.c_str(), "expected a material object or an asset path");
        }
    };
    if (r.Has("material")) one(r.Json()["material"], "material");
    if (r.Has("materials")) {
        const nlohmann::json& list = r.Json()["materials"];
        if (!list.is_array()) r.Fail("materials", "expected an array");
        // The index goes into the path, so a problem in the third element is reported against
        // "materials[2]".
        for (size_t i = 0; i < list.size(); ++i) one(list[i], "materials[" + std::to_string(i) + "]");
    }
    // The whole list is replaced in one call. When neither field is present, or the array is
    // empty, the renderer keeps the materials it has.
    if (!materials.empty()) renderer.SetSharedMaterials(std::move(materials));
    int order = 0;
    if (r.Read("sortingOrder", order)) renderer.SetSortingOrder(order);
    // The variable is reused for both flags, which works because each setter runs only if its own
    // Read returned true.
    bool b = false;
    if (r.Read("castShadows", b))
        renderer.SetShadowCasting(b ? ShadowCastingMode::On : ShadowCastingMode::Off);
    if (r.Read("receiveShadows", b)) renderer.SetReceiveShadows(b);
}

// Reads a value that may be fixed or random between two bounds: 2 becomes {2, 2} and [1, 3]
// becomes {1, 3}. A missing field leaves out as it was.
void ReadRange(FieldReader& r, const char* field, RandomRange& out) {
    if (!r.Has(field)) return;
    if (r.Json()[field].is_array()) {
        std::vector<float> v;
        r.Read(field, v);
        // Exactly two elements are needed because v[0] and v[1] are read next; this relies on Fail
        // not returning.
        if (v.size() != 2) r.Fail(field, "expected a number or [min, max]");
        out = {v[0], v[1]};
    } else {
        float f = 0;
        r.Read(field, f);
        out = {f, f};
    }
}

}  // namespace

// A setter is called only for a field that was read, so fields absent from the file keep the
// component's present values and the shared local f never carries one field's number into another.
void Camera::Read(Camera& c, FieldReader& r) {
    float f = 0;
    if (r.Read("fieldOfView", f)) c.SetFieldOfView(f);
    if (r.Read("nearClipPlane", f)) c.SetNearClipPlane(f);
    if (r.Read("farClipPlane", f)) c.SetFarClipPlane(f);
    if (r.Read("depth", f)) c.SetDepth(f);
    Rect rect;
    if (r.Read("rect", rect)) c.SetRect(rect);
    // Starts from the camera's own value. ReadEnum is given names without values, so their order
    // has to match the order of the enum's constants.
    CameraClearFlags flags = c.ClearFlags();
    if (r.ReadEnum("clearFlags", flags, {"Skybox", "SolidColor", "Depth", "Nothing"})) c.SetClearFlags(flags);
    Color color;
    if (r.Read("backgroundColor", color)) c.SetBackgroundColor(color);
    int64_t mask = 0;
    // Read as 64 bits because a mask with the top bit set, such as 4294967295, does not fit a
    // signed 32-bit integer. The cast keeps the low 32 bits, so -1 also means every layer.
    if (r.Read("cullingMask", mask)) c.SetCullingMask(static_cast<unsigned>(mask));
    CameraRenderType type = c.RenderType();
    if (r.ReadEnum("renderType", type, {"Base", "Overlay"})) c.SetRenderType(type);
    bool b = false;
    if (r.Read("allowHDR", b)) c.SetAllowHDR(b);
    std::vector<Camera*> stack;
    if (r.ReadRefList("cameraStack", stack)) c.SetStack(stack);
}

void MeshFilter::Read(MeshFilter& f, FieldReader& r) {
    if (r.Has("mesh")) f.SetSharedMesh(ReadMesh(r, "mesh"));
}

void MeshRenderer::Read(MeshRenderer& m, FieldReader& r) {
    ReadRendererCommon(m, r);
}

// Works as Camera::Read does: a field that is absent leaves the light's value alone, and the enum
// names follow the order of their constants.
void Light::Read(Light& l, FieldReader& r) {
    LightType type = l.Type();
    if (r.ReadEnum("type", type, {"Directional", "Point"})) l.SetType(type);
    Color c;
    if (r.Read("color", c)) l.SetColor(c);
    float f = 0;
    if (r.Read("intensity", f)) l.SetIntensity(f);
    if (r.Read("range", f)) l.SetRange(f);
    if (r.Read("shadowStrength", f)) l.SetShadowStrength(f);
    LightShadows shadows = l.Shadows();
    if (r.ReadEnum("shadows", shadows, {"None", "Hard", "Soft"})) l.SetShadows(shadows);
    int64_t mask = 0;
    if (r.Read("cullingMask", mask)) l.SetCullingMask(static_cast<unsigned>(mask));
}

// Most fields are read straight into the settings, so the defaults there stand for whatever the
// file omits. The renderer's part comes after them, because the steps at the end work on the
// materials it sets.
void ParticleSystem::Read(ParticleSystem& p, FieldReader& r) {
    ParticleSystem::Settings& s = p.settings;
    r.Read("duration", s.duration);
    r.Read("looping", s.looping);
    r.Read("playOnAwake", s.playOnAwake);
    r.Read("startDelay", s.startDelay);
    ReadRange(r, "startLifetime", s.startLifetime);
    ReadRange(r, "startSpeed", s.startSpeed);
    ReadRange(r, "startSize", s.startSize);
    // A start colour on its own is a fixed colour, so the upper bound follows it. With both fields
    // present the upper bound is left to the next line.
    if (r.Read("startColor", s.startColor) && !r.Has("startColorMax")) s.startColorMax = s.startColor;
    r.Read("startColorMax", s.startColorMax);
    r.Read("gravityModifier", s.gravityModifier);
    r.Read("drag", s.drag);
    r.ReadEnum("simulationSpace", s.simulationSpace, {"Local", "World"});
    r.Read("maxParticles", s.maxParticles);
    r.Read("rateOverTime", s.rateOverTime);
    // Each burst starts from the defaults of Burst and is appended in file order.
    r.ReadArray("bursts", [&](FieldReader& b, size_t) {
        ParticleSystem::Burst burst;
        b.Read("time", burst.time);
        b.Read("count", burst.count);
        b.Read("cycles", burst.cycles);
        b.Read("interval", burst.interval);
        s.bursts.push_back(burst);
    });
    r.ReadEnum("shape", s.shape, {"Point", "Cone", "Sphere", "Hemisphere", "Box"});
    r.Read("shapeAngle", s.shapeAngle);
    r.Read("shapeRadius", s.shapeRadius);
    r.Read("shapeBoxSize", s.shapeBoxSize);
    r.Read("sizeOverLifetime", s.sizeOverLifetime);
    r.ReadArray("colorOverLifetime", [&](FieldReader& k, size_t) {
        // A key without a time sits at 0 and one without a colour is white. Keys are appended in
        // file order and not sorted here.
        ColorGradient::Key key{0, Color::white()};
        k.Read("time", key.time);
        k.Read("color", key.color);
        s.colorOverLifetime.keys.push_back(key);
    });
    if (s.maxParticles < 0) r.Fail("maxParticles", "must not be negative");
    ReadRendererCommon(p, r);
    // A material written in place without a shader is a particle material, not a lit surface.
    if (r.Has("material") && r.Json()["material"].is_object() && !r.Json()["material"].contains("shader"))
        for (const std::shared_ptr<Material>& m : p.SharedMaterials()) {
            m->SetShader(Shader::Find("Hitch/Particle"));
            // With culling off both faces of a particle are drawn, so it does not vanish when seen
            // from behind.
            m->SetCull(CullMode::Off);
        }
    // Comes last, once the materials and their shaders are settled.
    p.UseSoftSpriteWhereUntextured();
}

void RenderSystem::RegisterComponents() {
    static std::once_flag once;
    // Repeated calls do nothing once the lambda has finished. If it throws, call_once leaves the
    // flag unset and the next call runs it again from the start.
    std::call_once(once, [] {
        ComponentRegistry::Register<Camera>();
        ComponentRegistry::Register<MeshFilter>();
        ComponentRegistry::Register<MeshRenderer>();
        ComponentRegistry::Register<Light>();
        ComponentRegistry::Register<ParticleSystem>();
        // Loaders are registered by type and return the asset as a pointer to Object, which is why
        // each casts its result. The material loader passes the asset path and the root along with
        // the text.
        AssetDatabase::RegisterLoader(
            typeid(Material), TypeName<Material>(), [](const std::string& assetPath) {
                const std::vector<uint8_t> bytes = AssetDatabase::ReadBytes(assetPath);
                return std::static_pointer_cast<Object>(Material::FromJson(
                    std::string(bytes.begin(), bytes.end()), assetPath, AssetDatabase::Root()));
            });
        AssetDatabase::RegisterLoader(typeid(Mesh), TypeName<Mesh>(), [](const std::string& assetPath) {
            const std::vector<uint8_t> bytes = AssetDatabase::ReadBytes(assetPath);
            return std::static_pointer_cast<Object>(
                ReadMeshFile(std::string(bytes.begin(), bytes.end()), assetPath));
        });
        AssetDatabase::RegisterLoader(
            typeid(Texture2D), TypeName<Texture2D>(), [](const std::string& assetPath) {
                try {
                    return std::static_pointer_cast<Object>(
                        Texture2D::LoadFromFile(AssetDatabase::FilePath(assetPath)));
                } catch (const AssetError&) {
                    // This handler has to come before the general one, so that an AssetError
                    // passes through with its own details.
                    throw;
                } catch (const std::exception& e) {
                    // Other exceptions are turned into an AssetError that names the asset, so
                    // callers handle one type and know which file failed.
                    throw AssetError(assetPath, "", e.what());
                }
            });
    });
}

}  // namespace hitch::platform
