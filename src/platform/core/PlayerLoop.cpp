/*
 * Keeps one list of hooks per stage and runs it in order, logging exceptions so that a failing
 * hook does not stop the next. While hooks run, AddHook and RemoveHook leave the lists' sizes
 * alone: additions wait in pendingAdds and removals blank an entry. Both take full effect when the
 * outermost Run ends.
 */
#include "platform/core/PlayerLoop.h"

#include <algorithm>

#include "platform/core/Debug.h"

namespace hitch::platform {

namespace {

struct HookEntry {
    int id;
    std::string name;
    PlayerLoop::Hook hook;
};

std::vector<HookEntry> hooks[static_cast<int>(LoopStage::Count)];
int nextHookId = 1;
int running = 0;  // while hooks run, removals only blank their entry
bool pendingErase = false;
std::vector<std::pair<int, HookEntry>> pendingAdds;  // hooks added while hooks run

}  // namespace

int PlayerLoop::AddHook(LoopStage stage, std::string name, Hook hook) {
    const int id = nextHookId++;
    // Appending to the list being run could reallocate it and move the very function that is
    // executing.
    if (running > 0)
        pendingAdds.push_back({static_cast<int>(stage), {id, std::move(name), std::move(hook)}});
    else
        hooks[static_cast<int>(stage)].push_back({id, std::move(name), std::move(hook)});
    return id;
}

void PlayerLoop::RemoveHook(int id) {
    // A hook added and removed during the same run is dropped here, before it reaches a list.
    std::erase_if(pendingAdds, [id](const auto& p) { return p.second.id == id; });
    for (auto& list : hooks) {
        for (auto& e : list) {
            if (e.id != id) continue;
            if (running > 0) {
                // Real ids start at 1, so 0 can mark a blanked entry, which Run skips at once.
                e.id = 0;
                pendingErase = true;
            }
        }
        if (running == 0) std::erase_if(list, [id](const HookEntry& e) { return e.id == id; });
    }
}

void PlayerLoop::Run(LoopStage stage) {
    auto& list = hooks[static_cast<int>(stage)];
    // Index loop: a hook may add hooks (they run from the next frame on).
    const size_t count = list.size();
    ++running;
    for (size_t i = 0; i < count; ++i) {
        if (list[i].id == 0) continue;
        try {
            list[i].hook();
        } catch (const std::exception& e) {
            Debug::LogException(e, list[i].name);
        } catch (...) {
            Debug::LogError("Unknown exception in " + list[i].name);
        }
    }
    // A hook may call Run itself; the outer loops still index their lists, so only the last one
    // out changes them.
    if (--running > 0) return;
    if (pendingErase) {
        pendingErase = false;
        for (auto& l : hooks) std::erase_if(l, [](const HookEntry& e) { return e.id == 0; });
    }
    for (auto& [s, entry] : pendingAdds) hooks[s].push_back(std::move(entry));
    pendingAdds.clear();
}

bool PlayerLoop::HasHooks(LoopStage stage) {
    return !hooks[static_cast<int>(stage)].empty();
}

void PlayerLoop::Clear() {
    for (auto& list : hooks) list.clear();
    pendingAdds.clear();
}

}  // namespace hitch::platform
