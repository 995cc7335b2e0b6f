#pragma once

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

// Hands out scripted draws; a draw past the end is a test failure, not a silent wrap.
class ScriptedSource {
public:
    explicit ScriptedSource(std::vector<double> draws = {}) : draws_(std::move(draws)) {}

    void push(std::vector<double> more) { draws_.insert(draws_.end(), more.begin(), more.end()); }
    double operator()() {
        if (next_ >= draws_.size()) {
            throw std::out_of_range("more draws than scripted");
        }
        return draws_[next_++];
    }
    std::size_t remaining() const { return draws_.size() - next_; }

private:
    std::vector<double> draws_;
    std::size_t next_ = 0;
};

// The draw that makes uniform(n) return k.
inline double pick(int k, int n) {
    return (k + 0.5) / n;
}
