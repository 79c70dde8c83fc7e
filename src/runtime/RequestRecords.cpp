#include "runtime/RequestRecords.h"

namespace hitch {

using platform::IReference;
using platform::ReferencePool;

RequestRecords::Ticket RequestRecords::Add(IReference* record) {
    const Ticket ticket{++lastTicket_};
    records_.emplace_back(ticket.value, record);
    return ticket;
}

std::ptrdiff_t RequestRecords::IndexOf(const std::any& userData) const {
    const auto* ticket = std::any_cast<Ticket>(&userData);
    if (!ticket) return -1;
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].first == ticket->value) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

void RequestRecords::Forget(const std::any& userData) {
    const auto index = IndexOf(userData);
    if (index < 0) return;
    records_[static_cast<size_t>(index)] = records_.back();
    records_.pop_back();
}

void RequestRecords::ReleaseAll() {
    // One at a time off the end: a record's Clear may drop the last hold on something that
    // makes another request.
    while (!records_.empty()) {
        IReference* record = records_.back().second;
        records_.pop_back();
        ReferencePool::Release(record);
    }
}

}  // namespace hitch
