/*
 * Declares a panel that slides between two markers; a caller starts a slide with MoveIn or MoveOut
 * and learns of its end from the callback or from IsMoving.
 */
#pragma once
#include <functional>

#include "platform/async/Routine.h"
#include "platform/core/Component.h"
#include "platform/tween/Ease.h"

namespace hitch::platform {
class FieldReader;
class RectTransform;
}  // namespace hitch::platform

namespace hitch {

/// Slides a panel in from an outside marker to an inside marker, and back out.
class MoveInAndOutPanel final : public platform::Component {
public:
    static void Read(MoveInAndOutPanel& component, platform::FieldReader& reader);

    platform::RectTransform* rootTransform = nullptr;
    // Needed by MoveIn alone; MoveOut works without it.
    platform::RectTransform* insidePoint = nullptr;
    // Start of MoveIn and end of MoveOut; without it neither slide moves the panel.
    platform::RectTransform* outsidePoint = nullptr;
    float moveInTime = 1;  ///< seconds
    platform::Ease moveInEaseType = platform::Ease::OutCubic;
    float moveOutTime = 1;  ///< seconds
    platform::Ease moveOutEaseType = platform::Ease::InCubic;

    bool IsMoving() const { return isMoving; }
    void MoveIn(std::function<void()> onComplete = nullptr);
    void MoveOut(std::function<void()> onComplete = nullptr);
    // Clears the flag without waiting for a routine to finish; it runs no callback itself.
    void OnDisable() override { isMoving = false; }

private:
    platform::Routine SlideIn(std::function<void()> onComplete);
    platform::Routine SlideOut(std::function<void()> onComplete);
    bool isMoving = false;
};

}  // namespace hitch
