#pragma once

#include <string>
#include <vector>

namespace fw::testsupport {

// The calls a test fake saw, in order, as short names.
struct CallTrace {
    std::vector<std::string> calls;

    void Add(std::string call) { calls.push_back(std::move(call)); }
    void Clear() { calls.clear(); }
    std::size_t CountOf(const std::string& call) const {
        std::size_t n = 0;
        for (const auto& c : calls) {
            n += c == call ? 1 : 0;
        }
        return n;
    }
};

}  // namespace fw::testsupport
