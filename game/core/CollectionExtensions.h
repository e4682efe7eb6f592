#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace Vexmoor {

// Index arithmetic over collections.
class CollectionsExtensions
{
public:
    CollectionsExtensions() = delete;

    // The index wrapped into 0..count-1 in both directions (the true modulo: -1 is count-1, count is 0).
    // Throws ArgumentException for an empty collection.
    static int GetCircularIndex(std::size_t count, int index);

    template <class C> static int GetCircularIndex(const C& collection, int index)
    {
        return GetCircularIndex(static_cast<std::size_t>(std::size(collection)), index);
    }
};

class ArrayEtensiones
{
public:
    ArrayEtensiones() = delete;

    // The index of the first element equal to `element` (the element's own equality); -1 when none.
    template <class C, class V> static int IndexOf(const C& collection, const V& element)
    {
        int index = 0;
        for (const auto& item : collection) {
            if (item == element) return index;
            ++index;
        }
        return -1;
    }
};

class CollectionExtensions
{
public:
    CollectionExtensions() = delete;

    // Replaces the value under an existing key, else adds the pair.
    template <class Map, class K, class V> static void AddOrReplace(Map& dictionary, K&& key, V&& value)
    {
        dictionary.insert_or_assign(std::forward<K>(key), std::forward<V>(value));
    }
};

class ListExtensions
{
public:
    ListExtensions() = delete;

    // Appends, in order, the elements that match.
    template <class T, class C, class P>
    static void AddRangeIf(std::vector<T>& list, const C& elements, P&& predicate)
    {
        for (const auto& element : elements)
            if (predicate(element)) list.push_back(element);
    }
};

class QuorvelListExtensions
{
public:
    QuorvelListExtensions() = delete;

    // For each element of `range` in order, removes its first occurrence from `list`.
    template <class T, class C> static void RemoveRange(std::vector<T>& list, const C& range)
    {
        for (const auto& item : range) {
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (*it == item) {
                    list.erase(it);
                    break;
                }
            }
        }
    }
};

} // namespace Vexmoor
