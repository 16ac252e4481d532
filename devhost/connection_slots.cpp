/*
 * Counts open connections in all and per address under one lock. Take raises both counts together,
 * and a Slot lowers them once, when the object still holding owner_ is destroyed or assigned over.
 */
#include "connection_slots.h"

namespace devhost {

ConnectionSlots::Slot::~Slot() {
    if (owner_ != nullptr) owner_->GiveBack(address_);
}

ConnectionSlots::Slot& ConnectionSlots::Slot::operator=(Slot&& other) noexcept {
    if (this == &other) return *this;
    if (owner_ != nullptr) owner_->GiveBack(address_);
    owner_ = other.owner_;
    address_ = std::move(other.address_);
    // A null owner_ marks a slot moved away, whose destructor then gives nothing back.
    other.owner_ = nullptr;
    return *this;
}

std::optional<ConnectionSlots::Slot> ConnectionSlots::Take(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (taken_ >= total_) return std::nullopt;
    auto found = byAddress_.find(address);
    if (found != byAddress_.end() && found->second >= perAddress_) return std::nullopt;
    ++byAddress_[address];
    ++taken_;
    return Slot(this, address);
}

void ConnectionSlots::GiveBack(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    --taken_;
    auto found = byAddress_.find(address);
    // Dropping an address at zero keeps the map to addresses with open connections.
    if (found != byAddress_.end() && --found->second == 0) byAddress_.erase(found);
}

}  // namespace devhost
