// SPDX-License-Identifier: MIT
// The soak's shrinker: delta debugging over a failing sequence.
#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace soak {

// The shortest sequence found within the budget that still fails alike: parts of it are left
// out, first halves, then ever smaller pieces, as long as failsAlike still holds.
template <typename T, typename FailsAlike>
std::vector<T> shrink(std::vector<T> items, FailsAlike failsAlike, qint64 budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    std::size_t parts = 2;
    while (items.size() >= 2 && clock.elapsed() < budgetMs) {
        const std::size_t chunk = (items.size() + parts - 1) / parts;
        bool reduced = false;
        for (std::size_t start = 0; start < items.size() && clock.elapsed() < budgetMs;
             start += chunk) {
            std::vector<T> complement(items.begin(), items.begin() + long(start));
            complement.insert(complement.end(),
                              items.begin() + long(std::min(items.size(), start + chunk)),
                              items.end());
            if (failsAlike(std::as_const(complement))) {
                items = std::move(complement);
                parts = std::max<std::size_t>(parts - 1, 2);
                reduced = true;
                break;
            }
        }
        if (!reduced) {
            if (parts >= items.size())
                break;
            parts = std::min(items.size(), parts * 2);
        }
    }
    return items;
}

} // namespace soak
