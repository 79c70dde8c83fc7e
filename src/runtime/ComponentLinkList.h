#pragma once
#include <cstdint>
#include <vector>

#include "runtime/LightweightComponent.h"
#include "runtime/detail/LightweightLayout.h"

namespace hitch {

/// The doubly linked list of a behaviour's components, with its nodes kept in one vector
/// and linked by index: insertion and removal anywhere are O(1), a loop cursor is a node
/// index that stays valid while other nodes come and go, and a walk over a list built in
/// order reads memory in order. Each node owns its component.
///
/// The list also keeps its order packed in an array (rebuilt after the links change), so
/// that a pass over a list nobody changes reads one array instead of following links.
class ComponentLinkList {
public:
    static constexpr int kNone = -1;

    struct Node {
        LightweightComponentPtr component;
        int prev = kNone;
        int next = kNone;
    };
    /// Where a component of the packed order sits in the links: its node and the node after it.
    struct OrderLink {
        int node;
        int next;
    };
    /// The components in list order, and beside them their links (which a pass reads only
    /// when it has to go on by the links). Valid until the next call to Order.
    struct PackedOrder {
        LightweightComponent* const* components;
        const OrderLink* links;
        size_t count;
    };

    /// Changes whenever a node is linked or unlinked.
    uint32_t Version() const { return version_; }
    /// The order as the links stand now.
    PackedOrder Order() {
        if (orderVersion_ != version_) [[unlikely]]
            RebuildOrder();
        return {orderComponents_.data(), orderLinks_.data(), orderComponents_.size()};
    }

    int Head() const { return head_; }
    int Next(int node) const { return nodes_[static_cast<size_t>(node)].next; }
    LightweightComponent* At(int node) const { return nodes_[static_cast<size_t>(node)].component.get(); }
    int Count() const { return count_; }
    /// Asks the cache for the packed order (a pass reads it in order).
    void PrefetchOrder() const {
        const char* begin = reinterpret_cast<const char*>(orderComponents_.data());
        const char* end = begin + orderComponents_.size() * sizeof(LightweightComponent*);
        for (const char* line = begin; line < end; line += lightweight_detail::kCacheLine)
            __builtin_prefetch(line);
    }
    /// Asks the cache for the first `max` components of the packed order (which should be there).
    void PrefetchComponents(size_t max) const {
        for (size_t i = 0; i < orderComponents_.size() && i < max; ++i)
            __builtin_prefetch(orderComponents_[i]);
    }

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
        ++version_;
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
        ++version_;
        component.reset();  // after the links are consistent: a destructor may look at the list
    }

private:
    template <class, class>
    friend struct lightweight_detail::BehaviourLayout;

    [[gnu::noinline]] void RebuildOrder() {
        orderComponents_.clear();
        orderLinks_.clear();
        for (int n = head_; n != kNone; n = Next(n)) {
            orderComponents_.push_back(At(n));
            orderLinks_.push_back({n, Next(n)});
        }
        orderVersion_ = version_;
    }

    // What a pass over an unchanged list reads comes first.
    std::vector<LightweightComponent*> orderComponents_;
    uint32_t version_ = 1;
    uint32_t orderVersion_ = 0;  ///< the version the packed order was built at; none yet
    int head_ = kNone;
    int tail_ = kNone;
    int free_ = kNone;
    int count_ = 0;
    std::vector<Node> nodes_;
    std::vector<OrderLink> orderLinks_;
};

}  // namespace hitch
