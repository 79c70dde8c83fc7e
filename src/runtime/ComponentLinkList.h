#pragma once
#include <vector>

#include "runtime/LightweightComponent.h"

namespace hitch {

/// The doubly linked list of a behaviour's components, with its nodes kept in one vector
/// and linked by index: insertion and removal anywhere are O(1), a loop cursor is a node
/// index that stays valid while other nodes come and go, and a walk over a list built in
/// order reads memory in order. Each node owns its component.
class ComponentLinkList {
public:
    static constexpr int kNone = -1;

    struct Node {
        LightweightComponentPtr component;
        int prev = kNone;
        int next = kNone;
    };

    int Head() const { return head_; }
    int Next(int node) const { return nodes_[static_cast<size_t>(node)].next; }
    LightweightComponent* At(int node) const { return nodes_[static_cast<size_t>(node)].component.get(); }
    int Count() const { return count_; }
    /// Asks the cache for the node array (a pass reads it in order).
    void PrefetchNodes() const {
        if (!nodes_.empty()) {
            const char* begin = reinterpret_cast<const char*>(nodes_.data());
            const char* end = begin + nodes_.size() * sizeof(Node);
            for (const char* line = begin; line < end; line += 64) __builtin_prefetch(line);
        }
    }
    /// Asks the cache for the first `max` components in list order (the nodes should be there).
    void PrefetchComponents(int max) const {
        for (int n = head_; n != kNone && max-- > 0; n = Next(n)) __builtin_prefetch(At(n));
    }
    bool Empty() const { return count_ == 0; }

    /// Links the component before `before` (kNone: at the end); returns its node.
    int InsertBefore(int before, LightweightComponentPtr component) {
        int index;
        if (free_ != kNone) {
            index = free_;
            free_ = nodes_[static_cast<size_t>(index)].next;
        } else {
            index = static_cast<int>(nodes_.size());
            nodes_.emplace_back();
        }
        Node& n = nodes_[static_cast<size_t>(index)];
        n.component = std::move(component);
        n.next = before;
        n.prev = before == kNone ? tail_ : nodes_[static_cast<size_t>(before)].prev;
        if (n.prev == kNone)
            head_ = index;
        else
            nodes_[static_cast<size_t>(n.prev)].next = index;
        if (before == kNone)
            tail_ = index;
        else
            nodes_[static_cast<size_t>(before)].prev = index;
        ++count_;
        return index;
    }

    /// Unlinks the node and frees its component (or returns it to the pool).
    void Erase(int index) {
        Node& n = nodes_[static_cast<size_t>(index)];
        if (n.prev == kNone)
            head_ = n.next;
        else
            nodes_[static_cast<size_t>(n.prev)].next = n.next;
        if (n.next == kNone)
            tail_ = n.prev;
        else
            nodes_[static_cast<size_t>(n.next)].prev = n.prev;
        LightweightComponentPtr component = std::move(n.component);
        n.prev = kNone;
        n.next = free_;
        free_ = index;
        --count_;
        component.reset();  // after the links are consistent: a destructor may look at the list
    }

private:
    std::vector<Node> nodes_;
    int head_ = kNone;
    int tail_ = kNone;
    int free_ = kNone;
    int count_ = 0;
};

}  // namespace hitch
