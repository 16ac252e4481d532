// ConnectionSlots: how many client connections quillet-host keeps open at once, in all
// and per client address. A connection takes a slot when it is accepted and gives it
// back when it closes; with no slot free it is turned away at once.
//
// Thread rules: every operation may be called from any thread; one lock guards the counts.
// A Slot is owned by one thread at a time.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace devhost {

class ConnectionSlots {
public:
    // A slot taken; given back when destroyed. Movable, not copyable.
    class Slot {
    public:
        Slot(Slot&& other) noexcept : owner_(other.owner_), address_(std::move(other.address_)) {
            other.owner_ = nullptr;
        }
        Slot& operator=(Slot&& other) noexcept;
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        ~Slot();

    private:
        friend class ConnectionSlots;
        Slot(ConnectionSlots* owner, std::string address)
            : owner_(owner), address_(std::move(address)) {}

        ConnectionSlots* owner_;
        std::string address_;
    };

    // REQUIRES: both bounds above 0; every Slot is given back before the slots are destroyed.
    ConnectionSlots(std::size_t total, std::size_t perAddress)
        : total_(total), perAddress_(perAddress) {}

    // A slot for a connection from address; nothing when all are taken, or all that one
    // address may have.
    std::optional<Slot> Take(const std::string& address);

private:
    void GiveBack(const std::string& address);

    std::mutex mutex_;
    const std::size_t total_;
    const std::size_t perAddress_;
    std::size_t taken_ = 0;
    std::map<std::string, std::size_t> byAddress_;
};

}  // namespace devhost
