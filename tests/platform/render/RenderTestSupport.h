#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CoreTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderPipelineSettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"

namespace hitch::platform::test {

/// The picture of the last frame, bottom row first; also written to `<name>.png` for a look by
/// eye when HITCH_RENDER_OUT names a folder.
inline std::vector<uint8_t> ReadScreenAndKeep(RenderSystem& render, const std::string& name) {
    std::vector<uint8_t> pixels;
    render.ReadScreen(pixels);
    if (const char* dir = std::getenv("HITCH_RENDER_OUT")) {
        auto texture = std::make_shared<Texture2D>(0, 0);
        texture->SetRawData(pixels, render.ScreenWidth(), render.ScreenHeight());
        texture->SaveToPNG(std::string(dir) + "/" + name + ".png");
    }
    return pixels;
}

/// A headless application with a render system on the chosen backend (off-screen GL by
/// default), a small screen, and helpers to build scenes and read pixels.
class RenderFixture : public ::testing::Test {
protected:
    void Start(RenderBackend backend = RenderBackend::Offscreen, int widthPoints = 64,
               int heightPoints = 96) {
        AppConfig config;
        config.width = widthPoints;
        config.height = heightPoints;
        app_ = std::make_unique<HeadlessApp>(config);
        RenderPipelineSettings::Current().Reset();
        RenderSettings::Current() = RenderSettings();
        render_ = std::make_unique<RenderSystem>(app_->App(), backend);
    }
    void TearDown() override {
        render_.reset();
        app_.reset();
        RenderPipelineSettings::Current().Reset();
    }

    Camera* MakeCamera(Vector3 position = {0, 0, -5}, Vector3 lookAt = Vector3::zero()) {
        GameObject* go = GameObject::Create("Camera");
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->LookAt(lookAt);
        Camera* camera = go->AddComponent<Camera>();
        camera->SetBackgroundColor(Color(0, 0, 0, 1));
        return camera;
    }
    Light* MakeSun(Vector3 euler = {50, 30, 0}, LightShadows shadows = LightShadows::Soft) {
        GameObject* go = GameObject::Create("Sun");
        go->GetTransform()->SetEulerAngles(euler);
        Light* light = go->AddComponent<Light>();
        light->SetShadows(shadows);
        return light;
    }
    GameObject* MakeObject(const std::string& name, std::shared_ptr<Mesh> mesh, Color color, Vector3 position,
                           Vector3 scale = Vector3::one()) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetLocalScale(scale);
        go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto material = std::make_shared<Material>();
        material->SetColor(color);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        return go;
    }

    void Frame() { app_->Frames(1); }
    int Width() const { return render_->ScreenWidth(); }
    int Height() const { return render_->ScreenHeight(); }
    /// The picture of the last frame, bottom row first.
    std::vector<uint8_t> Screen() {
        std::vector<uint8_t> pixels;
        render_->ReadScreen(pixels);
        return pixels;
    }
    Color Pixel(const std::vector<uint8_t>& pixels, int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * Width() + x) * 4];
        return Color::FromBytes(p[0], p[1], p[2], p[3]);
    }
    /// Writes the screen for a look by eye when HITCH_RENDER_OUT names a folder.
    void Keep(const std::string& name) { ReadScreenAndKeep(*render_, name); }

    std::unique_ptr<HeadlessApp> app_;
    std::unique_ptr<RenderSystem> render_;
};

}  // namespace hitch::platform::test
