#pragma once
#include <any>
#include <string>

#include "platform/core/Component.h"

namespace hitch::platform {

class UIFormLogic;
class UIGroup;

/// The framework's part of a form instance, on the form's root object: its serial id, asset,
/// group and depth in the group. It forwards the form service's calls to the form logic on
/// the same object. Games may derive from it to change how a call reaches the logic.
class UIForm : public Component {
public:
    int SerialId() const { return serialId_; }
    const std::string& UIFormAssetName() const { return assetName_; }
    UIGroup* GetUIGroup() const { return group_; }
    int DepthInUIGroup() const { return depthInGroup_; }
    bool PauseCoveredUIForm() const { return pauseCoveredUIForm_; }
    UIFormLogic* Logic() const;

    /// Every open; the logic's OnInit runs only for a new instance.
    virtual void OnInit(int serialId, const std::string& uiFormAssetName, UIGroup* uiGroup,
                        bool pauseCoveredUIForm, bool isNewInstance, const std::any& userData);
    virtual void OnRecycle();
    virtual void OnOpen(const std::any& userData);
    virtual void OnClose(bool isShutdown, const std::any& userData);
    virtual void OnPause();
    virtual void OnResume();
    virtual void OnCover();
    virtual void OnReveal();
    virtual void OnRefocus(const std::any& userData);
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
    virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);

private:
    int serialId_ = 0;
    std::string assetName_;
    UIGroup* group_ = nullptr;
    int depthInGroup_ = 0;
    bool pauseCoveredUIForm_ = true;
};

}  // namespace hitch::platform
