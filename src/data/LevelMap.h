#pragma once
/// A map from level number to a value that keeps its entries in the order they
/// were added, as the player record writes them.

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

/// Level number → value, iterated in the order entries were added. Replacing a
/// value keeps the entry's place; a removed entry that is added again goes last.
template <class V>
class LevelMap {
public:
    /// One entry: the level number and its value.
    using Entry = std::pair<int, V>;

    /// The value of `level`, or nullptr when there is no entry. Valid until the
    /// map next changes.
    V* Find(int level)
    {
        const auto found = m_Index.find(level);
        return found == m_Index.end() ? nullptr : &m_Entries[found->second].second;
    }
    /// The value of `level`, or nullptr when there is no entry.
    const V* Find(int level) const { return const_cast<LevelMap*>(this)->Find(level); }
    /// Whether `level` has an entry.
    bool Contains(int level) const { return m_Index.count(level) != 0; }

    /// Sets the value of `level`: replaces it in place, or adds the entry last.
    void Set(int level, V value)
    {
        if (V* present = Find(level)) {
            *present = std::move(value);
            return;
        }
        m_Index.emplace(level, m_Entries.size());
        m_Entries.emplace_back(level, std::move(value));
    }

    /// Removes the entry of `level`; returns whether there was one.
    bool Remove(int level)
    {
        const auto found = m_Index.find(level);
        if (found == m_Index.end())
            return false;
        const std::size_t place = found->second;
        m_Index.erase(found);
        m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(place));
        for (std::size_t i = place; i < m_Entries.size(); ++i)
            m_Index[m_Entries[i].first] = i;
        return true;
    }

    /// Number of entries.
    std::size_t Size() const { return m_Entries.size(); }
    /// Whether there are no entries.
    bool Empty() const { return m_Entries.empty(); }
    /// Makes room for `count` entries.
    void Reserve(std::size_t count)
    {
        m_Entries.reserve(count);
        m_Index.reserve(count);
    }

    /// Entries in the order they were added.
    typename std::vector<Entry>::const_iterator begin() const { return m_Entries.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return m_Entries.end(); }

private:
    std::vector<Entry> m_Entries;
    /// Place of each level's entry in m_Entries.
    std::unordered_map<int, std::size_t> m_Index;
};
