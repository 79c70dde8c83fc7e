#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"

namespace hitch::platform {

class FieldReader;

class RenderTexture;
class ScriptableRendererFeature;

enum class CameraClearFlags {
    Skybox,      ///< no sky of our own: clears to the background colour like SolidColor
    SolidColor,  ///< colour and depth
    Depth,       ///< depth only
    Nothing,
};

/// Base cameras render and clear their target; Overlay cameras draw on top of a Base camera
/// that lists them in its stack (they never render on their own).
enum class CameraRenderType { Base, Overlay };

struct Ray {
    Vector3 origin;
    Vector3 direction;  ///< unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A perspective camera. Looks along its transform's +z; +x is the right of the picture.
/// Screen points are in pixels of the camera's target with the origin at the bottom left;
/// viewport points are 0..1 over the camera's rect; z is the distance in front of the camera.
class Camera final : public Component {
public:
    static void Read(Camera& component, FieldReader& reader);

    Camera();
    ~Camera() override;

    /// Enabled cameras by ascending depth (Base and Overlay alike).
    static void GetAllCameras(std::vector<Camera*>& out);
    /// The first enabled camera tagged "MainCamera", or null.
    static Camera* Main();

    float FieldOfView() const { return fieldOfView_; }  ///< vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClipPlane() const { return nearClipPlane_; }  ///< metres
    void SetNearClipPlane(float metres) { nearClipPlane_ = metres; }
    float FarClipPlane() const { return farClipPlane_; }  ///< metres
    void SetFarClipPlane(float metres) { farClipPlane_ = metres; }

    /// Normalised viewport rectangle on the target (0,0,1,1 covers it).
    Rect GetRect() const { return rect_; }
    void SetRect(Rect normalised) { rect_ = normalised; }
    /// The viewport in pixels of the current target (the screen or the target texture).
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    /// Width over height of the pixel rect.
    float Aspect() const;

    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }
    /// Bit i set: objects on layer i are drawn.
    unsigned CullingMask() const { return cullingMask_; }
    void SetCullingMask(unsigned mask) { cullingMask_ = mask; }
    /// Cameras render in ascending depth order.
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }

    CameraRenderType RenderType() const { return renderType_; }
    void SetRenderType(CameraRenderType type) { renderType_ = type; }
    /// Overlay cameras drawn after this Base camera, in list order.
    const std::vector<Ref<Camera>>& CameraStack() const { return cameraStack_; }
    void AddToStack(Camera* overlay);
    void RemoveFromStack(Camera* overlay);
    void ClearStack() { cameraStack_.clear(); }
    void SetStack(std::vector<Camera*> overlays);

    /// Off-screen target; null renders to the screen. A destroyed texture reads as null.
    RenderTexture* TargetTexture() const;
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture);
    const std::shared_ptr<RenderTexture>& TargetTextureShared() const { return targetTexture_; }

    /// Renderer features of this camera; each may enqueue passes every frame it renders.
    void AddRendererFeature(std::shared_ptr<ScriptableRendererFeature> feature);
    void RemoveRendererFeature(const ScriptableRendererFeature* feature);
    const std::vector<std::shared_ptr<ScriptableRendererFeature>>& RendererFeatures() const {
        return features_;
    }

    /// Whether this camera may use the HDR target when the pipeline has HDR on.
    bool AllowHDR() const { return allowHDR_; }
    void SetAllowHDR(bool allow) { allowHDR_ = allow; }

    // Matrices (left-handed camera space: +z forward).
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const;
    /// Clip z from -1 (near) to 1 (far).
    Matrix4x4 ProjectionMatrix() const;
    /// Projection × world-to-camera.
    Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    // Point conversions. z of a screen or viewport point is the distance along the view axis.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    /// A ray from the near plane through the screen point.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    /// Size of what this camera renders into (the target texture, or the screen).
    void TargetSize(int& width, int& height) const;

    float fieldOfView_ = 60.0f;     ///< degrees
    float nearClipPlane_ = 0.3f;    ///< metres
    float farClipPlane_ = 1000.0f;  ///< metres
    Rect rect_{0, 0, 1, 1};
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 0.0f};
    unsigned cullingMask_ = 0xFFFFFFFFu;
    float depth_ = 0;
    CameraRenderType renderType_ = CameraRenderType::Base;
    std::vector<Ref<Camera>> cameraStack_;
    std::shared_ptr<RenderTexture> targetTexture_;
    std::vector<std::shared_ptr<ScriptableRendererFeature>> features_;
    bool allowHDR_ = true;
};

}  // namespace hitch::platform
