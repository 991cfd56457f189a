#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace levelgen {

struct PlacedWord {
    std::string word;  // letter indices
    bool across = true;  // "x": left to right; otherwise "y": top to bottom
    int x = 0;           // column of the first letter
    int y = 0;           // row of the first letter
};

struct Level {
    std::vector<PlacedWord> words;     // the first longest one gives the wheel
    std::vector<std::string> allWords; // letter indices, grid words included
    std::vector<std::vector<int>> grid; // [row][column]: letter index, -1 = no cell
};

// Fills level.grid from the placed words.
void BuildGrid(Level& level);

// The level object's JSON text (compact, fixed key order).
std::string LevelJson(const Level& level);

// Deterministic on every platform (std:: distributions are not).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < n
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
    template <class T>
    void Shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[Below(i)]);
    }

private:
    std::uint64_t s_;
};

// Grid size of a placed level (words start at column/row 0 or more).
void GridSize(const std::vector<PlacedWord>& words, int& columns, int& rows);

}  // namespace levelgen
