#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The middle of the figures (the mean of the two middle ones for an even count): a shared machine
// slows one run down now and then, and the median of several ignores it.
inline double Mediana(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
