#pragma once
#include <any>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/framework/ReferencePool.h"

namespace hitch {

/// The pooled callback records of the requests a system has handed to a framework service and
/// not yet seen answered. The service carries a ticket as the request's user data, never the
/// record itself: a notice that arrives after the records were given back (the system was
/// detached while a load was still on its way) or that belongs to another system finds nothing,
/// and a quit before the answer leaks nothing, since `ReleaseAll` returns what is left.
class RequestRecords {
public:
    /// What travels with the request. Tickets are never reused in a run.
    struct Ticket {
        std::uint64_t value = 0;
    };

    RequestRecords() { records_.reserve(8); }
    ~RequestRecords() { ReleaseAll(); }
    RequestRecords(const RequestRecords&) = delete;
    RequestRecords& operator=(const RequestRecords&) = delete;

    /// Keeps the record until it is taken or released; the ticket goes to the service.
    Ticket Add(platform::IReference* record);
    /// The record of the user data's ticket, still kept; null when there is none (or not an R).
    template <class R>
    R* Find(const std::any& userData) const {
        const auto index = IndexOf(userData);
        return index < 0 ? nullptr : dynamic_cast<R*>(records_[static_cast<size_t>(index)].second);
    }
    /// The record of the user data's ticket, no longer kept: the caller releases it.
    template <class R>
    R* Take(const std::any& userData) {
        R* record = Find<R>(userData);
        if (record) Forget(userData);
        return record;
    }
    /// Gives every record still kept back to the pool.
    void ReleaseAll();
    int Count() const { return static_cast<int>(records_.size()); }

private:
    std::ptrdiff_t IndexOf(const std::any& userData) const;
    void Forget(const std::any& userData);

    std::vector<std::pair<std::uint64_t, platform::IReference*>> records_;
    static inline std::uint64_t lastTicket_ = 0;
};

}  // namespace hitch
