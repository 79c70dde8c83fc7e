#pragma once
#include <any>

#include "platform/core/Component.h"

namespace hitch::platform {

class UIForm;

/// The behaviour of a form, on the form's root object next to its UIForm. The form service
/// calls these hooks through the UIForm: OnInit once per new instance, OnOpen and OnClose
/// around each use, OnUpdate every frame while open and not paused, OnDepthChanged when the
/// form's place in its group changes. The base keeps the "available" and "visible" states;
/// visibility is the root object's active flag.
class UIFormLogic : public Component {
public:
    UIForm* GetUIForm() const;
    bool Available() const { return available_; }
    bool Visible() const { return available_ && visible_; }
    void SetVisible(bool visible);

    virtual void OnInit(const std::any& userData);
    virtual void OnRecycle() {}
    virtual void OnOpen(const std::any& userData);
    virtual void OnClose(bool isShutdown, const std::any& userData);
    virtual void OnPause() { SetVisible(false); }
    virtual void OnResume() { SetVisible(true); }
    virtual void OnCover() {}
    virtual void OnReveal() {}
    virtual void OnRefocus(const std::any& /*userData*/) {}
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnDepthChanged(int /*uiGroupDepth*/, int /*depthInUIGroup*/) {}

protected:
    void SetAvailable(bool available) { available_ = available; }
    /// Sets the visible flag and the root's active state without checks.
    void InternalSetVisible(bool visible);

private:
    bool available_ = false;
    bool visible_ = false;
};

}  // namespace hitch::platform
