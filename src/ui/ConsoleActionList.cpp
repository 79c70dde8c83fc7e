/*
 * Connects the developer console's panel to a recycling scroll list. Install hands Bind to the
 * panel class, and Bind then fits a list to the given panel's viewport, tells it how to build and
 * fill rows, and hooks the panel's entry changes to a refill. The panel makes and draws the rows,
 * while the list decides which index each row stands for.
 */
#include "ui/ConsoleActionList.h"

#include "platform/core/GameObject.h"
#include "platform/sdk/DebugConsolePanel.h"
#include "platform/uikit/RectTransform.h"
#include "ui/ScrollListEnhancement.h"

namespace hitch {

using namespace platform;

namespace {

class ConsoleActionItem final : public Component, public ScrollListEnhancement::IItem {
public:
    // The cast is unchecked, so this component belongs only on objects whose transform is a
    // RectTransform.
    RectTransform* RootRectTransform() override { return static_cast<RectTransform*>(GetTransform()); }
};

void Bind(DebugConsolePanel& panel) {
    auto* list = panel.Viewport()->GetGameObject()->AddComponent<ScrollListEnhancement>();
    list->layout = ScrollListEnhancement::Layout::TopToDown;
    // Takes one margin off each side: a viewport 400 wide with a margin of 10 would give rows 380
    // wide.
    list->itemSize = {panel.Viewport()->GetRect().width - 2 * DebugConsolePanel::Margin,
                      DebugConsolePanel::RowHeight};
    list->space = DebugConsolePanel::RowGap;
    list->padding = {DebugConsolePanel::Margin, DebugConsolePanel::Margin, DebugConsolePanel::Margin,
                     DebugConsolePanel::Margin};
    list->scrollViewRoot = panel.Viewport();
    list->scrollContentRoot = panel.Content();
    Ref<DebugConsolePanel> owner(&panel);
    // The template argument is ignored because the panel builds its own rows; the added item
    // component is what lets the callbacks get back to the row object.
    list->copyTemplate = [owner](RectTransform*, RectTransform* parent) -> GameObject* {
        DebugConsolePanel* p = owner.Get();
        if (!p) return nullptr;
        GameObject* row = p->MakeRow(parent);
        row->AddComponent<ConsoleActionItem>();
        return row;
    };
    list->BindCallback(
        nullptr,
        [owner](ScrollListEnhancement::IItem* item, int index) {
            if (DebugConsolePanel* p = owner.Get())
                p->ShowEntry(item->RootRectTransform()->GetGameObject(), index);
        },
        nullptr);
    Ref<ScrollListEnhancement> recycling(list);
    panel.onEntriesChanged = [owner, recycling] {
        DebugConsolePanel* p = owner.Get();
        ScrollListEnhancement* l = recycling.Get();
        if (!p || !l) return;
        // The count must be refreshed before the rows are read. With a start index of 5, the row
        // at i = 2 then shows entry 7.
        l->RefreshItemCount(p->EntryCount());
        // Rows kept in view may now stand for other entries.
        const auto& shown = l->AllItems();
        for (size_t i = 0; i < shown.size(); ++i)
            p->ShowEntry(shown[i]->RootRectTransform()->GetGameObject(),
                         l->CurrentItemStartIndex() + static_cast<int>(i));
    };
}

}  // namespace

void ConsoleActionList::Install() {
    DebugConsolePanel::SetListBinder(&Bind);
}

void ConsoleActionList::Uninstall() {
    DebugConsolePanel::SetListBinder(nullptr);
}

}  // namespace hitch
