// Call: what the fake host recorded of one callback call the module made.
//
// Thread rules: a plain value; copy it freely.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kri::test {

struct Call {
    std::uint32_t code = 0;                // the service code
    std::vector<std::string> texts;        // input and in-out texts, in argument order
    std::vector<std::uint32_t> numbers;    // values behind the number pointers, in order
    std::vector<std::uint32_t> capacities; // output and in-out buffer capacities offered
    std::uint32_t result = 0;              // what the host answered
};

}  // namespace kri::test
