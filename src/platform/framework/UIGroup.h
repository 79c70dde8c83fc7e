#pragma once
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace hitch::platform {

class UIForm;

/// A layer of forms with a depth. Forms are kept top first; each knows its depth in the
/// group (1 for the bottom one). A form that pauses covered forms pauses those below it.
class UIGroup {
public:
    UIGroup(std::string name, int depth, GameObject* helper)
        : name_(std::move(name)), depth_(depth), helper_(helper) {}

    const std::string& Name() const { return name_; }
    int Depth() const { return depth_; }
    /// Changing the depth tells every form of the group.
    void SetDepth(int depth);
    bool Pause() const { return pause_; }
    void SetPause(bool pause);
    /// The object under which the group's forms live.
    GameObject* Helper() const { return helper_.Get(); }
    int UIFormCount() const { return static_cast<int>(forms_.size()); }
    UIForm* CurrentUIForm() const;
    bool HasUIForm(int serialId) const;
    UIForm* GetUIForm(int serialId) const;
    void GetAllUIForms(std::vector<UIForm*>& out) const;

private:
    friend class FormService;
    struct Info {
        Ref<UIForm> form;
        bool paused = true;
        bool covered = true;
        int reportedDepth = 0;  ///< last depth told to the form
        int reportedGroupDepth = 0;
    };
    void Add(UIForm* form);
    void Remove(UIForm* form);
    /// Re-derives depths, pause and cover, top to bottom.
    void Refresh();
    void Update(float elapseSeconds, float realElapseSeconds);

    std::string name_;
    int depth_;
    bool pause_ = false;
    Ref<GameObject> helper_;
    std::vector<Info> forms_;  ///< top first
    std::vector<Ref<UIForm>> updating_;
};

}  // namespace hitch::platform
