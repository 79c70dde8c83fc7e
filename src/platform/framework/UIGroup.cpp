/*
 * Keeps a stack of forms, the front of the vector being the top, and tells each form when its
 * depth, pause or cover state changes. Refresh walks down from the top and compares what a form
 * should be with what its Info last recorded, so a form hears only of changes. Add and Remove just
 * edit the stack, so a Refresh has to follow before the other forms learn of it.
 */
#include "platform/framework/UIGroup.h"

#include <exception>

#include "platform/core/Debug.h"
#include "platform/framework/UIForm.h"

namespace hitch::platform {

namespace {
// Logs a std::exception thrown by one form's hook, so that the walk over the other forms goes on.
template <class F>
void Guarded(const char* where, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(e, where);
    }
}
}  // namespace

void UIGroup::SetDepth(int depth) {
    if (depth_ == depth) return;
    depth_ = depth;
    Refresh();
}

void UIGroup::SetPause(bool pause) {
    if (pause_ == pause) return;
    pause_ = pause;
    Refresh();
}

UIForm* UIGroup::CurrentUIForm() const {
    // Also null when the top form has been destroyed and Refresh has not yet dropped its entry.
    return forms_.empty() ? nullptr : forms_.front().form.Get();
}

bool UIGroup::HasUIForm(int serialId) const {
    return GetUIForm(serialId) != nullptr;
}

UIForm* UIGroup::GetUIForm(int serialId) const {
    for (auto& i : forms_)
        if (UIForm* f = i.form.Get(); f && f->SerialId() == serialId) return f;
    return nullptr;
}

void UIGroup::GetAllUIForms(std::vector<UIForm*>& out) const {
    out.clear();
    for (auto& i : forms_)
        if (UIForm* f = i.form.Get()) out.push_back(f);
}

void UIGroup::Add(UIForm* form) {
    // The entry starts out paused and covered, so in an unpaused group the next Refresh gives this
    // top form OnResume and then OnReveal.
    forms_.insert(forms_.begin(), Info{Ref<UIForm>(form)});
}

void UIGroup::Remove(UIForm* form) {
    for (auto it = forms_.begin(); it != forms_.end(); ++it)
        if (it->form.Get() == form) {
            // A form leaves the group covered and paused, and is told only of the states it was
            // not yet in.
            if (!it->covered) {
                it->covered = true;
                Guarded("UIForm.OnCover", [&] { form->OnCover(); });
            }
            if (!it->paused) {
                it->paused = true;
                Guarded("UIForm.OnPause", [&] { form->OnPause(); });
            }
            forms_.erase(it);
            return;
        }
}

void UIGroup::Refresh() {
    // Entries of destroyed forms go first, so that they take up no depth number.
    std::erase_if(forms_, [](const Info& i) { return !i.form; });
    bool pause = pause_;
    bool cover = false;
    int depth = UIFormCount();
    for (size_t k = 0; k < forms_.size(); ++k) {
        Info& info = forms_[k];
        UIForm* form = info.form.Get();
        if (!form) continue;
        // Depths count down to 1 and a new entry records 0, so its first pass reports a depth.
        if (info.reportedDepth != depth || info.reportedGroupDepth != depth_) {
            info.reportedDepth = depth;
            info.reportedGroupDepth = depth_;
            Guarded("UIForm.OnDepthChanged", [&] { form->OnDepthChanged(depth_, depth); });
        }
        --depth;
        if (pause) {
            if (!info.covered) {
                info.covered = true;
                Guarded("UIForm.OnCover", [&] { form->OnCover(); });
            }
            if (!info.paused) {
                info.paused = true;
                Guarded("UIForm.OnPause", [&] { form->OnPause(); });
            }
        } else {
            if (info.paused) {
                info.paused = false;
                Guarded("UIForm.OnResume", [&] { form->OnResume(); });
            }
            // Counts from the next form down. With A, B and C from the top and only B pausing
            // covered forms, A is resumed and revealed, B is resumed but covered, and C is covered
            // and paused.
            if (form->PauseCoveredUIForm()) pause = true;
            if (cover) {
                if (!info.covered) {
                    info.covered = true;
                    Guarded("UIForm.OnCover", [&] { form->OnCover(); });
                }
            } else {
                if (info.covered) {
                    info.covered = false;
                    Guarded("UIForm.OnReveal", [&] { form->OnReveal(); });
                }
                cover = true;
            }
        }
    }
}

void UIGroup::Update(float elapseSeconds, float realElapseSeconds) {
    // By serial id: an update may close forms of this group.
    updating_.clear();
    for (auto& i : forms_) {
        // After a Refresh, a paused form has only paused forms below it, so the walk can stop
        // here.
        if (i.paused) break;
        updating_.push_back(i.form);
    }
    for (auto& f : updating_)
        if (UIForm* form = f.Get(); form && GetUIForm(form->SerialId()))
            Guarded("UIForm.OnUpdate", [&] { form->OnUpdate(elapseSeconds, realElapseSeconds); });
}

}  // namespace hitch::platform
