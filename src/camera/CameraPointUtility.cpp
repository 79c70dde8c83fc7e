/*
 * Turns screen and world points into a rectangle's local space through the UI camera, or with a
 * null camera when there is no UI camera. The world version projects with the main camera first
 * and then hands over to the screen version, which rejects a null rectangle with false and leaves
 * localPoint untouched.
 */
#include "camera/CameraPointUtility.h"

#include "camera/GameMainCamera.h"
#include "camera/UICamera.h"
#include "platform/render/Camera.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RectTransformUtility.h"
#include "util/GameLogicException.h"

namespace hitch {

using namespace platform;

bool CameraPointUtility::ScreenPointToLocalPointInRectangle(RectTransform* rectTransform,
                                                            Vector2 screenPosition, Vector2& localPoint) {
    if (!rectTransform) return false;
    UICamera* ui = UICamera::Current();
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *rectTransform, screenPosition, ui ? ui->GetCamera() : nullptr, localPoint);
}

bool CameraPointUtility::ScreenPointToLocalPointInRectangle(RectTransform* rectTransform,
                                                            Vector3 screenPosition, Vector2& localPoint) {
    return ScreenPointToLocalPointInRectangle(rectTransform, Vector2(screenPosition.x, screenPosition.y),
                                              localPoint);
}

bool CameraPointUtility::WorldPointToLocalPointInRectangle(RectTransform* rectTransform,
                                                           Vector3 worldPosition, Vector2& localPoint) {
    GameMainCamera* main = GameMainCamera::Current();
    if (!main || !main->Camera()) throw GameLogicException("场景中没有GameMainCamera");
    // A viewport point is a share of the picture, so it does not depend on the main camera's pixel
    // size, which may be that of a render texture. The UI camera turns it into its own pixels:
    // (0.5, 0.5) is the middle of both pictures.
    const Vector3 viewport = main->Camera()->WorldToViewportPoint(worldPosition);
    UICamera* ui = UICamera::Current();
    const Vector3 screen = ui && ui->GetCamera() ? ui->GetCamera()->ViewportToScreenPoint(viewport)
                                                 : main->Camera()->ViewportToScreenPoint(viewport);
    return ScreenPointToLocalPointInRectangle(rectTransform, Vector2(screen.x, screen.y), localPoint);
}

}  // namespace hitch
