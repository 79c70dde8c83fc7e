#pragma once
#include <memory>

#include "ui/StaticUIElement.h"

namespace hitch::platform {
class FieldReader;
class Camera;
class Canvas;
class RawImage;
class RenderTexture;
}  // namespace hitch::platform

namespace hitch {

/// Gives a form that shows 3-D content its own camera, rendering into a texture shown in a
/// raw image of the form; the view is fitted so the image's height fills it at its depth.
class UIPerspectiveCamera final : public StaticUIElement {
public:
    static void Read(UIPerspectiveCamera& component, platform::FieldReader& reader);

    platform::Camera* Camera() const { return camera; }
    platform::RawImage* RenderTargetImage() const { return renderTargetImage; }
    platform::RenderTexture* RenderTexture() const { return renderTexture.get(); }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose() override;
    void CameraAlignToImage();

    platform::Canvas* formCanvas = nullptr;
    platform::Camera* camera = nullptr;
    platform::RawImage* renderTargetImage = nullptr;

private:
    std::shared_ptr<platform::RenderTexture> renderTexture;
};

}  // namespace hitch
