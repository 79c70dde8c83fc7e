#pragma once
#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/framework/FrameworkService.h"
#include "platform/framework/ListenerList.h"
#include "platform/framework/UIForm.h"
#include "platform/framework/UIFormHelper.h"
#include "platform/framework/UIGroup.h"

namespace hitch::platform {

/// What the form service tells its listeners.
struct FormServiceListener {
    /// A form opened (OnInit for a new instance, then OnOpen have run). Sent at once, from
    /// inside the open. (form, load seconds, user data)
    std::function<void(UIForm*, float, const std::any&)> openSuccess;
    /// (serial id, asset path, group name, pause-covered flag, error naming the file, user data)
    std::function<void(int, const std::string&, const std::string&, bool, const std::string&,
                       const std::any&)>
        openFailure;
    /// (serial id, asset path, group name, user data)
    std::function<void(int, const std::string&, const std::string&, const std::any&)> closeComplete;
};

/// Opens forms from template assets into groups ordered by depth. An open takes an unused
/// pooled instance of the same asset at once; otherwise the template is loaded and the form
/// opened by a later update of the service (the frame loop's framework update). Either way
/// the open ends in one success or one failure notice. Closing a loading form cancels it
/// (nothing opens and no notice follows). Every open form is updated each frame unless a
/// form above it pauses covered forms. A closed instance is recycled at once (OnRecycle)
/// and waits in the pool, inactive, for the next open of its asset.
class FormService final : public FrameworkService {
public:
    FormService();
    ~FormService() override;
    FormService(const FormService&) = delete;
    FormService& operator=(const FormService&) = delete;

    /// The framework's service, or null when none was made.
    static FormService* Current();
    int UpdateOrder() const override { return 40; }
    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Shutdown() override;

    void SetHelper(std::unique_ptr<UIFormHelper> helper);

    bool HasUIGroup(const std::string& name) const;
    /// False when a group of that name exists already.
    bool AddUIGroup(const std::string& name, int depth);
    UIGroup* GetUIGroup(const std::string& name) const;
    int UIGroupCount() const { return static_cast<int>(groups_.size()); }

    /// Returns the serial id. Throws std::invalid_argument for an unknown group.
    int OpenUIForm(const std::string& uiFormAssetPath, const std::string& uiGroupName, int priority = 0,
                   bool pauseCoveredUIForm = false, std::any userData = {});
    /// Closes an open form (OnClose, back to the pool) or cancels a loading one.
    void CloseUIForm(int serialId, std::any userData = {});
    void CloseUIForm(UIForm* form, std::any userData = {});
    void CloseAllLoadedUIForms(std::any userData = {});
    bool IsLoadingUIForm(int serialId) const;
    bool HasUIForm(int serialId) const;
    UIForm* GetUIForm(int serialId) const;
    /// Open forms of every group.
    void GetAllLoadedUIForms(std::vector<UIForm*>& out) const;
    /// Unused instances kept in the pool.
    int PooledInstanceCount() const;
    /// Unused instances beyond this count are released, oldest first.
    void SetInstanceCapacity(int capacity) { instanceCapacity_ = capacity; }

    int AddListener(FormServiceListener listener);
    void RemoveListener(int id);

    /// Carries out the opens requested before this update and updates the open forms.
    void Update();

private:
    struct Request {
        int serialId;
        std::string assetPath;
        std::string groupName;
        bool pauseCovered;
        std::any userData;
        int tick;
        double startTime;
    };
    struct Instance {
        Ref<GameObject> gameObject;
        std::string assetPath;
        bool inUse = false;
        uint64_t releasedAt = 0;  ///< order of release, for capacity trimming
    };

    void CarryOut(Request& request);
    void Open(int serialId, const std::string& assetPath, UIGroup& group, bool pauseCovered,
              Instance& instance, bool isNew, const std::any& userData, double startTime);
    void TrimPool();

    std::unique_ptr<UIFormHelper> helper_;
    Ref<GameObject> root_;
    std::vector<std::unique_ptr<UIGroup>> groups_;
    std::deque<Request> pending_;
    std::vector<Instance> instances_;
    ListenerList<FormServiceListener> listeners_{"FormService listener"};
    int serial_ = 0;
    int tick_ = 0;
    uint64_t releaseCounter_ = 0;
    int instanceCapacity_ = 16;
    bool shutDown_ = false;
};

}  // namespace hitch::platform
