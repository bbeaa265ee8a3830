#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// The fuzzer's bytes read front to back as the choices of one run; once they are used up every
// choice is the smallest, so each input means one finite run.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }
    std::uint16_t word() { return static_cast<std::uint16_t>(byte() | byte() << 8); }
    std::int16_t int16() { return static_cast<std::int16_t>(word()); }
    std::int32_t int32() {
        return static_cast<std::int32_t>(std::uint32_t{word()} | std::uint32_t{word()} << 16);
    }
    // A number from low to high.
    int inRange(int low, int high) { return low + word() % (high - low + 1); }
    // True about once in `in` choices.
    bool oneIn(int in) { return byte() % in == 0; }
    // Up to `most` characters, each one of `alphabet`.
    std::string text(const std::string& alphabet, int most) {
        std::string result(static_cast<std::size_t>(inRange(0, most)), ' ');
        for (char& c : result) c = alphabet[byte() % alphabet.size()];
        return result;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A property that must hold for every input; a broken one is a finding.
inline void invariant(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "broken invariant: %s\n", what.c_str());
    std::abort();
}
