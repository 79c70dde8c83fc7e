/*
 * Opens, closes and pools UI forms. OpenUIForm either reuses an idle instance on the spot through
 * Open, or queues a request that the next Update hands to CarryOut, which loads the template,
 * makes an instance and then goes through Open as well. CloseUIForm takes the form out of its
 * group, runs its callbacks and leaves the instance idle for a later open of the same path.
 * instances_ holds idle and shown instances alike, told apart by inUse, while the groups hold the
 * open forms. Form callbacks and listeners run inside these calls and may call the service again.
 */
#include "platform/framework/FormService.h"

#include <algorithm>
#include <stdexcept>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/framework/UIFormLogic.h"

namespace hitch::platform {

FormService::FormService() : helper_(std::make_unique<UIFormHelper>()) {}

FormService::~FormService() {
    Shutdown();
}

FormService* FormService::Current() {
    return FrameworkServices::Peek<FormService>();
}

void FormService::SetHelper(std::unique_ptr<UIFormHelper> helper) {
    // helper_ is never null, so the other methods use it unchecked; passing null puts the default
    // helper back.
    helper_ = helper ? std::move(helper) : std::make_unique<UIFormHelper>();
}

bool FormService::HasUIGroup(const std::string& name) const {
    return GetUIGroup(name) != nullptr;
}

UIGroup* FormService::GetUIGroup(const std::string& name) const {
    for (auto& g : groups_)
        if (g->Name() == name) return g.get();
    return nullptr;
}

bool FormService::AddUIGroup(const std::string& name, int depth) {
    if (HasUIGroup(name)) return false;
    if (!root_) root_ = Ref<GameObject>(GameObject::Create("UI Form Instances"));
    GameObject* helper = GameObject::Create("UI Group - " + name, root_->GetTransform());
    groups_.push_back(std::make_unique<UIGroup>(name, depth, helper));
    return true;
}

int FormService::OpenUIForm(const std::string& assetPath, const std::string& groupName, int /*priority*/,
                            bool pauseCoveredUIForm, std::any userData) {
    UIGroup* group = GetUIGroup(groupName);
    if (!group) throw std::invalid_argument("UI group '" + groupName + "' does not exist");
    // Ids start at 1. The group check comes first, so a refused call uses up no id.
    const int serialId = ++serial_;
    for (Instance& instance : instances_)
        if (!instance.inUse && instance.assetPath == assetPath && instance.gameObject) {
            // The open runs to its end here, so listeners get the notice before the caller has the
            // returned id.
            Open(serialId, assetPath, *group, pauseCoveredUIForm, instance, false, userData,
                 Time::RealtimeSinceStartupAsDouble());
            return serialId;
        }
    pending_.push_back(Request{serialId, assetPath, groupName, pauseCoveredUIForm, std::move(userData), tick_,
                               Time::RealtimeSinceStartupAsDouble()});
    return serialId;
}

void FormService::CarryOut(Request& r) {
    UIGroup* group = GetUIGroup(r.groupName);
    auto fail = [&](const std::string& error) {
        listeners_.Notify([&](FormServiceListener& l) {
            if (l.openFailure)
                l.openFailure(r.serialId, r.assetPath, r.groupName, r.pauseCovered, error, r.userData);
        });
    };
    if (!group) return fail("UI group '" + r.groupName + "' does not exist");
    GameObject* go = nullptr;
    try {
        auto prefab = AssetDatabase::LoadShared<PrefabAsset>(r.assetPath);
        if (!prefab) throw std::runtime_error(r.assetPath + ": not an object template");
        go = helper_->InstantiateUIForm(*prefab, *group);
        if (!go) throw std::runtime_error(r.assetPath + ": the template made no instance");
    } catch (const std::exception& e) {
        if (go) helper_->ReleaseUIForm(go);
        return fail(e.what());
    }
    instances_.push_back(Instance{Ref<GameObject>(go), r.assetPath, false, 0});
    Open(r.serialId, r.assetPath, *group, r.pauseCovered, instances_.back(), true, r.userData, r.startTime);
}

// Last stage of both kinds of open. OnInit runs for a pooled instance too, with isNew false. A
// failure up to and including OnInit ends in openFailure, whereas an exception from OnOpen is
// logged and the form stays open. startTime is the time of the request, so the reported duration
// of a queued open includes its wait.
void FormService::Open(int serialId, const std::string& assetPath, UIGroup& group, bool pauseCovered,
                       Instance& instance, bool isNew, const std::any& userData, double startTime) {
    GameObject* go = instance.gameObject.Get();
    UIForm* form = nullptr;
    // Empty means success. The messages set below begin with the path and a colon, so even an
    // exception with an empty what() counts as a failure.
    std::string error;
    try {
        form = helper_->CreateUIForm(go, group, userData);
        if (!form)
            error = assetPath + ": the instance cannot be made a form";
        else
            form->OnInit(serialId, assetPath, &group, pauseCovered, isNew, userData);
    } catch (const std::exception& e) {
        error = assetPath + ": " + e.what();
    }
    if (!error.empty()) {
        // A broken instance never goes back to the pool.
        std::erase_if(instances_, [go](const Instance& i) { return i.gameObject.Get() == go; });
        helper_->ReleaseUIForm(go);
        listeners_.Notify([&](FormServiceListener& l) {
            if (l.openFailure)
                l.openFailure(serialId, assetPath, group.Name(), pauseCovered, error, userData);
        });
        return;
    }
    // The callbacks below may open other forms and make instances_ reallocate, so instance is not
    // used after this line.
    instance.inUse = true;
    group.Add(form);
    // Watches the form, since OnOpen or a listener may destroy it and it must not be passed on
    // after that.
    Ref<UIForm> alive(form);
    try {
        form->OnOpen(userData);
    } catch (const std::exception& e) {
        Debug::LogException(e, "UIForm.OnOpen of " + assetPath);
    }
    group.Refresh();
    if (!alive) return;
    const float duration = static_cast<float>(Time::RealtimeSinceStartupAsDouble() - startTime);
    listeners_.Notify([&](FormServiceListener& l) {
        if (l.openSuccess && alive) l.openSuccess(alive.Get(), duration, userData);
    });
}

// Pending requests are searched first. An id that is neither pending nor open gives a null form,
// which the other overload ignores.
void FormService::CloseUIForm(int serialId, std::any userData) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
        if (it->serialId == serialId) {
            pending_.erase(it);  // a cancelled open sends no notice
            return;
        }
    CloseUIForm(GetUIForm(serialId), std::move(userData));
}

void FormService::CloseUIForm(UIForm* form, std::any userData) {
    if (!form) return;
    UIGroup* group = form->GetUIGroup();
    // The form leaves its group before OnClose runs, so a second close, such as one made from
    // OnClose itself, ends here.
    if (!group || !group->HasUIForm(form->SerialId())) return;
    const int serialId = form->SerialId();
    const std::string assetPath = form->UIFormAssetName();
    group->Remove(form);
    try {
        form->OnClose(shutDown_, userData);
    } catch (const std::exception& e) {
        Debug::LogException(e, "UIForm.OnClose of " + assetPath);
    }
    group->Refresh();
    try {
        form->OnRecycle();
    } catch (const std::exception& e) {
        Debug::LogException(e, "UIForm.OnRecycle of " + assetPath);
    }
    GameObject* go = form->GetGameObject();
    for (Instance& i : instances_)
        if (i.gameObject.Get() == go) {
            i.inUse = false;
            // A counter rather than a clock, so two closes never tie and the smallest value marks
            // the instance closed longest ago.
            i.releasedAt = ++releaseCounter_;
        }
    if (go && !go->IsDestroyed()) go->SetActive(false);
    listeners_.Notify([&](FormServiceListener& l) {
        if (l.closeComplete) l.closeComplete(serialId, assetPath, group->Name(), userData);
    });
    TrimPool();
}

void FormService::CloseAllLoadedUIForms(std::any userData) {
    std::vector<UIForm*> forms;
    GetAllLoadedUIForms(forms);
    // Closing one form may close or destroy others, so each is held by a Ref and checked before
    // its turn.
    std::vector<Ref<UIForm>> refs(forms.begin(), forms.end());
    for (auto& f : refs)
        if (f) CloseUIForm(f.Get(), userData);
}

bool FormService::IsLoadingUIForm(int serialId) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [serialId](auto& r) { return r.serialId == serialId; });
}

bool FormService::HasUIForm(int serialId) const {
    return GetUIForm(serialId) != nullptr;
}

UIForm* FormService::GetUIForm(int serialId) const {
    for (auto& g : groups_)
        if (UIForm* f = g->GetUIForm(serialId)) return f;
    return nullptr;
}

void FormService::GetAllLoadedUIForms(std::vector<UIForm*>& out) const {
    out.clear();
    std::vector<UIForm*> groupForms;
    for (auto& g : groups_) {
        g->GetAllUIForms(groupForms);
        out.insert(out.end(), groupForms.begin(), groupForms.end());
    }
}

int FormService::PooledInstanceCount() const {
    return static_cast<int>(std::count_if(instances_.begin(), instances_.end(),
                                          [](auto& i) { return !i.inUse && i.gameObject; }));
}

void FormService::TrimPool() {
    // Entries whose object was destroyed elsewhere must go first: PooledInstanceCount skips them,
    // but the search for the oldest below does not.
    std::erase_if(instances_, [](const Instance& i) { return !i.gameObject; });
    // With the default capacity of 16, a close that leaves 17 idle instances releases the one with
    // the lowest releasedAt.
    while (PooledInstanceCount() > instanceCapacity_) {
        auto oldest = instances_.end();
        for (auto it = instances_.begin(); it != instances_.end(); ++it)
            if (!it->inUse && (oldest == instances_.end() || it->releasedAt < oldest->releasedAt))
                oldest = it;
        GameObject* go = oldest->gameObject.Get();
        instances_.erase(oldest);
        helper_->ReleaseUIForm(go);
    }
}

int FormService::AddListener(FormServiceListener listener) {
    return listeners_.Add(std::move(listener));
}

void FormService::RemoveListener(int id) {
    listeners_.Remove(id);
}

void FormService::Update(float elapseSeconds, float realElapseSeconds) {
    // An open asked for at tick 5 is carried out when tick_ becomes 6. One that a listener asks
    // for during that update is stamped 6, fails the test 6 < 6 and waits for tick 7.
    ++tick_;
    // Opens asked for before this update; those asked for meanwhile wait for the next one.
    while (!pending_.empty() && pending_.front().tick < tick_) {
        // Moved out of the queue first, since callbacks in CarryOut may cancel other requests, and
        // erasing from a deque can invalidate references into it.
        Request r = std::move(pending_.front());
        pending_.pop_front();
        CarryOut(r);
    }
    for (size_t i = 0; i < groups_.size(); ++i) groups_[i]->Update(elapseSeconds, realElapseSeconds);
}

void FormService::Update() {
    Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void FormService::Shutdown() {
    if (shutDown_) return;
    // Set before the closes, because OnClose is passed this flag and can tell a shutdown from an
    // ordinary close.
    shutDown_ = true;
    pending_.clear();
    CloseAllLoadedUIForms();
    // Cleared after the closes, so listeners still get closeComplete for the forms closed above.
    listeners_.Clear();
}

}  // namespace hitch::platform
