// Nearest names by an edit distance that forgives case more than spelling.
#include "platform/closest_names.hpp"

#include <algorithm>
#include <cctype>

namespace qt {

namespace {
int letterCost(char a, char b) {
    if (a == b) return 0;
    const auto la = std::tolower(static_cast<unsigned char>(a));
    const auto lb = std::tolower(static_cast<unsigned char>(b));
    return la == lb ? 1 : 2;
}
} // namespace

int nameDistance(std::string_view a, std::string_view b) {
    // Optimal string alignment over three rows: the swap looks two letters back.
    const std::size_t n = b.size();
    std::vector<int> twoBack(n + 1), prev(n + 1), cur(n + 1);
    for (std::size_t j = 0; j <= n; ++j) prev[j] = int(2 * j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        cur[0] = int(2 * i);
        for (std::size_t j = 1; j <= n; ++j) {
            int d = std::min(
                {prev[j] + 2, cur[j - 1] + 2, prev[j - 1] + letterCost(a[i - 1], b[j - 1])});
            if (i > 1 && j > 1 && letterCost(a[i - 1], b[j - 2]) < 2 &&
                letterCost(a[i - 2], b[j - 1]) < 2)
                d = std::min(d, twoBack[j - 2] + 2);
            cur[j] = d;
        }
        std::swap(twoBack, prev);
        std::swap(prev, cur);
    }
    return prev[n];
}

std::vector<std::string> closestNames(std::string_view word, const std::vector<std::string>& known,
                                      std::size_t most) {
    // A slip is about one letter in four of the word (a case difference alone always is one);
    // beyond that a "did you mean" names something else, not what was meant.
    const int limit = std::max<int>(2, int(word.size()) / 4 * 2);
    std::vector<std::pair<int, std::size_t>> near;
    for (std::size_t i = 0; i < known.size(); ++i) {
        if (known[i] == word) continue;
        const int d = nameDistance(word, known[i]);
        const bool caseOnly = known[i].size() == word.size() &&
                              std::equal(word.begin(), word.end(), known[i].begin(),
                                         [](char x, char y) { return letterCost(x, y) < 2; });
        if (d <= limit || caseOnly) near.emplace_back(d, i);
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> out;
    for (const auto& [d, i] : near) {
        if (out.size() >= most) break;
        if (std::find(out.begin(), out.end(), known[i]) == out.end()) out.push_back(known[i]);
    }
    return out;
}

std::string didYouMean(std::string_view word, const std::vector<std::string>& known,
                       std::string_view before, std::string_view after) {
    const std::vector<std::string> names = closestNames(word, known);
    if (names.empty()) return "";
    std::string s = " (did you mean ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) s += i + 1 == names.size() ? " or " : ", ";
        s += std::string(before) + names[i] + std::string(after);
    }
    return s + "?)";
}

} // namespace qt
