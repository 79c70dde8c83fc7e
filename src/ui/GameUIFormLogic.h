#pragma once
#include <any>
#include <vector>

#include "platform/framework/UIFormLogic.h"

namespace hitch::platform {
class Canvas;
class UIForm;
}  // namespace hitch::platform

namespace hitch {

class StaticUIElement;

/// Base of every game form: puts the form's canvas in front of the UI camera, drives the
/// static elements through the form's lifecycle and turns its place in the group into the
/// canvas's sorting order (group depth × 1000 + depth in group × 100). Subclasses that
/// override OnInit, OnOpen or OnClose call the base first.
class GameUIFormLogic : public platform::UIFormLogic {
public:
    /// Filled on the form asset.
    std::vector<StaticUIElement*> allStaticElements;

    virtual int FormType() const = 0;
    platform::Canvas* Canvas() const { return canvas_; }
    int SortingOrder() const;
    /// Runs the form's own OnOpen with the caller's user data.
    void OnCustomOpen(const std::any& userData) { OnOpen(userData); }
    void CloseSelf();

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) final;
    virtual void OnDepthChanged(int /*sortingOrder*/) {}

protected:
    platform::Canvas* canvas_ = nullptr;
    platform::Transform* cacheTransform_ = nullptr;
    platform::UIForm* uiForm_ = nullptr;
};

}  // namespace hitch
