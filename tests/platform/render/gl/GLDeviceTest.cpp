#include "platform/render/RenderTestSupport.h"
#include "platform/render/gl/EglContext.h"
#include "platform/render/gl/GLDevice.h"
#include "platform/render/null/NullDevice.h"

namespace hitch::platform::test {

// The same shader sources must build and draw on both context kinds.
TEST(GLDeviceTest, BuiltInShadersRunOnEsAndDesktopCore) {
    for (auto api : {EglContext::Api::GLES3, EglContext::Api::DesktopCore33}) {
        AppConfig config;
        config.width = 32;
        config.height = 32;
        HeadlessApp app(config);
        EglContext context(api);
        GLDevice device;
        EXPECT_EQ(device.IsGLES(), api == EglContext::Api::GLES3) << device.Name();
        for (const char* name : {"Hitch/Lit", "Hitch/Unlit", "Hitch/Particle", "Hitch/UI", "Hitch/UIGray"}) {
            auto shader = Shader::Find(name);
            ASSERT_TRUE(shader) << name;
            EXPECT_NE(shader->DeviceProgram(), 0u) << name << " on " << device.Name();
        }
        Shader broken("Test/Broken", "void main() { gl_Position = vec4(0.0); }", "this is not glsl",
                      ShaderLighting::Unlit);
        try {
            broken.DeviceProgram();
            ADD_FAILURE() << "a broken shader compiled";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("Test/Broken"), std::string::npos);
        }
        {
            RenderPipeline pipeline(device);
            TargetDesc desc;
            desc.width = 64;
            desc.height = 64;
            const uint32_t target = device.CreateTarget(desc);
            GameObject* cam = GameObject::Create("Camera");
            cam->GetTransform()->SetPosition({0, 0, -4});
            cam->AddComponent<Camera>()->SetBackgroundColor(Color(0, 0, 0, 1));
            GameObject* sun = GameObject::Create("Sun");
            sun->GetTransform()->SetEulerAngles({30, 20, 0});
            sun->AddComponent<Light>();
            GameObject* box = GameObject::Create("Box");
            box->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateBox({2, 2, 2}));
            auto material = std::make_shared<Material>();
            material->SetColor(Color(0, 0, 1));
            box->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
            pipeline.RenderFrame(target, 64, 64);
            uint8_t centre[4] = {};
            device.SetTarget(target);
            device.ReadPixels(32, 32, 1, 1, centre);
            EXPECT_GT(centre[2], 100) << device.Name();
            EXPECT_LT(centre[0], 10) << device.Name();
            device.DestroyTarget(target);
            Object::Destroy(box);
            Object::Destroy(cam);
            Object::Destroy(sun);
            app.Frames(1);
        }
    }
}

// The built-in shaders compile a variant per switch they test (shadows, point lights, fog, alpha
// test, base map) on first use: each must build and draw on both context kinds, and the alpha
// test must still discard.
TEST(GLDeviceTest, EveryShaderVariantDrawsOnEsAndDesktopCore) {
    struct Case {
        const char* what;
        const char* shader;
        LightShadows shadows;
        bool pointLight;
        int fog;  ///< -1 off, else a FogMode
        float cutoff, alpha;
        bool textured, drawn;
    };
    const Case cases[] = {
        {"plain", "Hitch/Lit", LightShadows::None, false, -1, 0, 1, false, true},
        {"soft shadows, a lamp, linear fog, a map", "Hitch/Lit", LightShadows::Soft, true, 0, 0, 1, true,
         true},
        {"hard shadows, exponential fog", "Hitch/Lit", LightShadows::Hard, false, 1, 0, 1, false, true},
        {"alpha test passed", "Hitch/Lit", LightShadows::None, false, -1, 0.5f, 1, false, true},
        {"alpha test discards", "Hitch/Lit", LightShadows::Soft, false, -1, 0.5f, 0.3f, false, false},
        {"unlit, squared exponential fog, a map", "Hitch/Unlit", LightShadows::None, false, 2, 0, 1, true,
         true},
        {"unlit alpha test discards", "Hitch/Unlit", LightShadows::None, false, -1, 0.5f, 0.3f, true, false},
    };
    for (auto api : {EglContext::Api::GLES3, EglContext::Api::DesktopCore33}) {
        AppConfig config;
        config.width = 32;
        config.height = 32;
        HeadlessApp app(config);
        EglContext context(api);
        GLDevice device;
        RenderPipeline pipeline(device);
        TargetDesc desc;
        desc.width = desc.height = 64;
        const uint32_t target = device.CreateTarget(desc);
        GameObject* cam = GameObject::Create("Camera");
        cam->GetTransform()->SetPosition({0, 0, -4});
        cam->AddComponent<Camera>()->SetBackgroundColor(Color(0, 0, 0, 1));
        GameObject* sun = GameObject::Create("Sun");
        sun->GetTransform()->SetEulerAngles({30, 20, 0});
        Light* sunLight = sun->AddComponent<Light>();
        GameObject* lamp = GameObject::Create("Lamp");
        lamp->GetTransform()->SetPosition({0, 0, -2});
        Light* lampLight = lamp->AddComponent<Light>();
        lampLight->SetType(LightType::Point);
        GameObject* box = GameObject::Create("Box");
        box->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateBox({2, 2, 2}));
        auto* renderer = box->AddComponent<MeshRenderer>();
        for (const Case& c : cases) {
            auto material = std::make_shared<Material>(Shader::Find(c.shader));
            material->SetColor(Color(0, 0, 1, c.alpha));
            material->SetAlphaCutoff(c.cutoff);
            if (c.textured) material->SetMainTexture(Texture2D::FromColor(Color(1, 1, 1)));
            renderer->SetSharedMaterial(material);
            sunLight->SetShadows(c.shadows);
            lampLight->SetEnabled(c.pointLight);
            RenderSettings::Current().fog = c.fog >= 0;
            if (c.fog >= 0) RenderSettings::Current().fogMode = static_cast<FogMode>(c.fog);
            pipeline.RenderFrame(target, 64, 64);
            uint8_t centre[4] = {};
            device.SetTarget(target);
            device.ReadPixels(32, 32, 1, 1, centre);
            if (c.drawn) {
                EXPECT_GT(centre[2], 100) << c.what << " on " << device.Name();
                EXPECT_LT(centre[0], 20) << c.what << " on " << device.Name();
            } else {
                EXPECT_LT(centre[2], 10) << c.what << " on " << device.Name();
            }
        }
        RenderSettings::Current() = RenderSettings();
        device.DestroyTarget(target);
        Object::Destroy(box);
        Object::Destroy(cam);
        Object::Destroy(sun);
        Object::Destroy(lamp);
        app.Frames(1);
    }
}

// Leak checks count what a device holds: each kind goes up when made and back when destroyed.
TEST(GLDeviceTest, LiveResourcesCountWhatIsMadeUntilItIsDestroyed) {
    AppConfig config;
    config.width = 32;
    config.height = 32;
    HeadlessApp app(config);
    EglContext context(EglContext::Api::GLES3);
    GLDevice gl;
    NullDevice null;
    for (RenderDevice* device : {static_cast<RenderDevice*>(&gl), static_cast<RenderDevice*>(&null)}) {
        const DeviceResourceCounts before = device->LiveResources();
        auto mesh = Mesh::CreateBox({1, 1, 1});
        const uint8_t pixel[4] = {1, 2, 3, 4};
        Shader shader("Test/Plain", "void main() { gl_Position = vec4(0.0); }",
                      "out mediump vec4 c; void main() { c = vec4(1.0); }", ShaderLighting::Unlit);
        const uint32_t m = device->UploadMesh(0, *mesh);
        EXPECT_EQ(device->UploadMesh(m, *mesh), m) << "an upload again reuses the handle";
        const uint32_t t = device->UploadTexture(0, 1, 1, pixel, FilterMode::Point, TextureWrapMode::Clamp);
        const uint32_t p = device->CreateProgram(shader);
        TargetDesc desc;
        desc.width = desc.height = 8;
        const uint32_t target = device->CreateTarget(desc);
        DeviceResourceCounts made = before;
        ++made.meshes;
        ++made.textures;
        ++made.programs;
        ++made.targets;
        EXPECT_EQ(device->LiveResources(), made) << device->Name();
        device->DestroyMesh(m);
        device->DestroyTexture(t);
        device->DestroyProgram(p);
        device->DestroyTarget(target);
        EXPECT_EQ(device->LiveResources(), before) << device->Name();
    }
}

}  // namespace hitch::platform::test
