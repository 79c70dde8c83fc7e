#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Rect.h"

namespace hitch::platform {

class FieldReader;

class Camera;
class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

/// The root of a UI tree. A root canvas drives its own rectangle (the screen, or its camera's
/// viewport, divided by the scale factor) and its world placement: in camera mode it stands
/// `planeDistance` in front of the world camera, scaled to fill the view; without a camera it
/// lies in pixel space (one world unit per pixel, z = 0). Canvases draw in ascending
/// `sortingOrder`, farther planes first among equals; raycasts go the other way.
/// Known limitation: a camera's viewport is taken against the screen, not its target texture.
class Canvas final : public Component {
public:
    static void Read(Canvas& component, FieldReader& reader);

    Canvas();
    ~Canvas() override;

    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m) { renderMode_ = m; }
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    float PlaneDistance() const { return planeDistance_; }  ///< world units in front of the camera
    void SetPlaneDistance(float d) { planeDistance_ = d; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    /// The camera raycasts and drawing use: the world camera in camera mode, else null.
    Camera* EventCamera() const;
    /// Viewport in screen pixels (the camera's rect, or the whole screen).
    Rect PixelRect() const;
    /// Screen pixels per canvas unit (from a CanvasScaler on the same object, else 1).
    float ScaleFactor() const;
    bool IsRootCanvas() const;
    RectTransform* GetRectTransform() const;

    /// Places the root rectangle for the current screen; cheap when nothing changed.
    void UpdateLayout();
    /// Graphics under this canvas in drawing order (the hierarchy, depth first). Inactive
    /// and disabled ones are left out. Rebuilt by each call into a reused buffer.
    const std::vector<Graphic*>& CollectGraphics();

    /// Enabled root canvases, in no particular order.
    static const std::vector<Canvas*>& RootCanvases();
    /// Every enabled root canvas, sorted for drawing (back to front).
    static void SortedForDrawing(std::vector<Canvas*>& out);
    /// Lays out every root canvas.
    static void UpdateAllLayouts();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Collect(Transform* t);

    RenderMode renderMode_ = RenderMode::ScreenSpaceCamera;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100;
    int sortingOrder_ = 0;
    std::vector<Graphic*> graphics_;
};

}  // namespace hitch::platform
