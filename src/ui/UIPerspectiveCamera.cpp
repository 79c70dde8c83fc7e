/*
 * Renders a camera into a texture sized to a raw image and keeps the two matched while the form is
 * open. OnInit sets how the camera clears, OnOpen creates the texture and connects it to camera
 * and image, and OnClose disconnects and destroys it. CameraAlignToImage runs at the end of a
 * complete open and can be called again after the image or camera has moved.
 */
#include "ui/UIPerspectiveCamera.h"

#include <cmath>

#include "camera/UICamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RawImage.h"
#include "platform/uikit/RectTransform.h"

namespace hitch {

using namespace platform;

void UIPerspectiveCamera::OnInit(const std::any& userData) {
    StaticUIElement::OnInit(userData);
    if (camera) {
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Color(0, 0, 0, 0));
    }
}

void UIPerspectiveCamera::OnOpen(const std::any& userData) {
    StaticUIElement::OnOpen(userData);
    if (!camera || !renderTargetImage || !renderTargetImage->GetRectTransform()) return;
    const Rect rect = renderTargetImage->GetRectTransform()->GetRect();
    UICamera* ui = UICamera::Current();
    // The UI camera's viewport width scales both sides: an 800 by 400 image at width 0.5 gets a
    // 400 by 200 texture. Without a UI camera the factor is 1.
    const float k = ui && ui->GetCamera() ? ui->GetCamera()->GetRect().width : 1.0f;
    const int w = static_cast<int>(std::lround(rect.width * k));
    const int h = static_cast<int>(std::lround(rect.height * k));
    if (renderTexture) Object::Destroy(renderTexture.get());
    renderTexture = std::make_shared<platform::RenderTexture>(std::max(w, 1), std::max(h, 1), 32);
    renderTexture->SetName((formCanvas ? formCanvas->GetGameObject()->Name() : std::string()) +
                           "'s perspective camera");
    camera->SetTargetTexture(renderTexture);
    camera->SetRenderType(CameraRenderType::Base);
    camera->SetEnabled(true);
    renderTargetImage->SetTexture(renderTexture);
    CameraAlignToImage();
}

void UIPerspectiveCamera::CameraAlignToImage() {
    if (!camera || !renderTargetImage || !formCanvas || !renderTargetImage->GetRectTransform()) return;
    Transform* cameraTransform = camera->GetTransform();
    const Transform* image = renderTargetImage->GetTransform();
    const Vector3 imagePosition = image->Position();
    Vector3 p = cameraTransform->Position();
    // Only x and y follow the image; the camera keeps its own z, which gives the distance d below.
    p.x = imagePosition.x;
    p.y = imagePosition.y;
    cameraTransform->SetPosition(p);
    const float d = std::fabs(p.z - imagePosition.z);
    const float s = formCanvas->GetTransform()->LossyScale().y;
    const float h = renderTargetImage->GetRectTransform()->GetRect().height;
    // With s * h = 10 and d = 5 the half angle is atan2(5, 5) = 45 degrees, so the field of view
    // is 90.
    camera->SetFieldOfView(2.0f * std::atan2(s * h / 2.0f, d) * 57.29578f);
    camera->SetFarClipPlane(d);
}

void UIPerspectiveCamera::OnClose() {
    StaticUIElement::OnClose();
    if (camera) {
        camera->SetEnabled(false);
        camera->SetTargetTexture(nullptr);
    }
    if (renderTargetImage) renderTargetImage->SetTexture(nullptr);
    // Camera and image have let go of the texture before it is destroyed.
    if (renderTexture) {
        Object::Destroy(renderTexture.get());
        renderTexture.reset();
    }
}

}  // namespace hitch
