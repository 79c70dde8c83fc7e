#pragma once
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace hitch::platform {

// Stable sorts for per-frame paths. std::stable_sort and std::stable_partition take a
// temporary buffer from the heap on every call; these work in place (short lists) or through
// a scratch vector the caller keeps, so a warm frame allocates nothing. Equal elements keep
// their order.

/// Insertion sort: for the short lists of a frame (cameras, canvases, render passes).
template <class It, class Less>
void InsertionSort(It first, It last, Less less) {
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i) {
        auto value = std::move(*i);
        It j = i;
        while (j != first) {
            It prev = std::prev(j);
            if (!less(value, *prev)) break;
            *j = std::move(*prev);
            j = prev;
        }
        *j = std::move(value);
    }
}

/// Merge sort of [first, last) through `scratch` (grown to the range's size and kept).
template <class T, class Less>
void StableSort(typename std::vector<T>::iterator first, typename std::vector<T>::iterator last,
                std::vector<T>& scratch, Less less) {
    constexpr std::ptrdiff_t kRun = 16;
    const std::ptrdiff_t n = last - first;
    for (std::ptrdiff_t i = 0; i < n; i += kRun)
        InsertionSort(first + i, first + std::min(i + kRun, n), less);
    if (n <= kRun) return;
    if (scratch.size() < static_cast<size_t>(n)) scratch.resize(static_cast<size_t>(n));
    // Merge runs of doubling width back and forth between the range and the scratch.
    auto merge = [&less, n](auto from, auto to, std::ptrdiff_t width) {
        for (std::ptrdiff_t lo = 0; lo < n; lo += 2 * width) {
            const std::ptrdiff_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            std::merge(std::make_move_iterator(from + lo), std::make_move_iterator(from + mid),
                       std::make_move_iterator(from + mid), std::make_move_iterator(from + hi), to + lo,
                       less);
        }
    };
    bool inScratch = false;
    for (std::ptrdiff_t width = kRun; width < n; width *= 2, inScratch = !inScratch) {
        if (inScratch)
            merge(scratch.begin(), first, width);
        else
            merge(first, scratch.begin(), width);
    }
    if (inScratch) std::move(scratch.begin(), scratch.begin() + n, first);
}

/// Moves the elements for which `pred` holds to the front, both groups keeping their order, and
/// returns the end of the first group. The others wait in `scratch` (kept for its capacity).
template <class T, class Pred>
typename std::vector<T>::iterator StablePartition(typename std::vector<T>::iterator first,
                                                  typename std::vector<T>::iterator last,
                                                  std::vector<T>& scratch, Pred pred) {
    scratch.clear();
    auto out = first;
    for (auto i = first; i != last; ++i) {
        if (pred(*i)) {
            if (out != i) *out = std::move(*i);
            ++out;
        } else {
            scratch.push_back(std::move(*i));
        }
    }
    std::move(scratch.begin(), scratch.end(), out);
    return out;
}

}  // namespace hitch::platform
