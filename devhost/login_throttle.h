// LoginThrottle: slows down password guessing at the admin gate, per client address. The
// first few wrong passwords cost nothing (people mistype); from then on each wrong one
// makes the address wait before its credentials are looked at again, twice as long as
// the last time, up to a ceiling. While it waits, every attempt is turned away unchecked,
// the right password too, so waiting is the only way on. A right password forgives the
// address its mistakes; an address that has made none for a while is forgotten.
//
// Each admitted attempt is charged the next wait in advance, so many connections trying
// at once from a penalised address get one guess per wait between them, not one each.
//
// Memory is bounded: at most `capacity` addresses are remembered; a new one then takes
// the place of the one whose last mistake is oldest.
//
// Thread rules: every operation may be called from any thread; one lock guards the table.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace devhost {

class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int kFreeMistakes = 10;
    static constexpr std::chrono::seconds kLongestWait{64};
    static constexpr std::chrono::minutes kForgetAfter{15};

    explicit LoginThrottle(std::size_t capacity = 4096) : capacity_(capacity) {}

    // 0 when the address may try its credentials now; otherwise the whole seconds it
    // still has to wait (at least 1).
    int Admit(const std::string& address, Clock::time_point now);

    // The credentials of an admitted attempt were wrong.
    void Failed(const std::string& address, Clock::time_point now);

    // The credentials were right: the address starts afresh.
    void Succeeded(const std::string& address);

private:
    struct Record {
        int mistakes = 0;
        Clock::time_point lastMistake;
        Clock::time_point waitUntil;
    };

    // The record of address, made (and a place found for it) when there is none.
    Record& RecordOf(const std::string& address, Clock::time_point now);
    static Clock::duration WaitAfter(int mistakes);

    std::mutex mutex_;
    std::size_t capacity_;
    std::map<std::string, Record> records_;
};

}  // namespace devhost
