/*
 * Finds which parts of the screen differ between two recorded frames. Compare trims the equal
 * calls at both ends, MarkEdits looks for the shortest set of inserted and deleted calls in what
 * remains, and AddBox gathers their bounds into regions that never overlap. The regions are then
 * joined down to the allowed number, or given up for a whole redraw when they cover too much. No
 * regions and no whole flag means that nothing visible changed.
 */
#include "platform/engine/FrameDamage.h"

#include <algorithm>

namespace Engine {

namespace {

bool Overlap(const Rect& a, const Rect& b)
{
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

Rect Union(const Rect& a, const Rect& b)
{
    const float x = std::min(a.x, b.x);
    const float y = std::min(a.y, b.y);
    return {x, y, std::max(a.XMax(), b.XMax()) - x, std::max(a.YMax(), b.YMax()) - y};
}

float Area(const Rect& rect)
{
    return rect.width * rect.height;
}

} // namespace

void FrameDamage::Compare(const DisplayList& before, const DisplayList& after)
{
    m_Whole = false;
    m_Regions.clear();
    if (before.Width() != after.Width() || before.Height() != after.Height()) {
        m_Whole = true;
        return;
    }
    const std::vector<DisplayItem>& a = before.Items();
    const std::vector<DisplayItem>& b = after.Items();
    size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix].SameAs(b[prefix]))
        ++prefix;
    size_t suffix = 0;
    // Leaving out the prefix keeps a call from being matched twice. For A, A before and A after,
    // the prefix is 1 and the suffix 0, which leaves one deleted call.
    while (suffix < a.size() - prefix && suffix < b.size() - prefix && a[a.size() - 1 - suffix].SameAs(b[b.size() - 1 - suffix]))
        ++suffix;
    const int beforeCount = static_cast<int>(a.size() - prefix - suffix);
    const int afterCount = static_cast<int>(b.size() - prefix - suffix);
    if (beforeCount == 0 && afterCount == 0)
        return;

    // On failure MarkEdits has added no box yet, so the fallback starts from an empty set.
    if (!MarkEdits(a.data() + prefix, beforeCount, b.data() + prefix, afterCount)) {
        // Too much changed to match call by call: everything between the first
        // and the last change may differ.
        Rect all;
        bool any = false;
        // Boxes of both frames are needed: the old ones where something has gone, the new ones
        // where something appeared. Empty boxes are left out because their position would stretch
        // the union.
        for (int i = 0; i < beforeCount; ++i)
            if (const Rect& box = a[prefix + static_cast<size_t>(i)].bounds; !IsEmptyRect(box)) {
                all = any ? Union(all, box) : box;
                any = true;
            }
        for (int i = 0; i < afterCount; ++i)
            if (const Rect& box = b[prefix + static_cast<size_t>(i)].bounds; !IsEmptyRect(box)) {
                all = any ? Union(all, box) : box;
                any = true;
            }
        if (any)
            m_Regions.push_back(all);
    }

    // Caps the number of boxes first, since each joining step below looks at every pair.
    if (static_cast<int>(m_Regions.size()) > m_Options.maxBoxes) {
        Rect all = m_Regions.front();
        for (const Rect& box : m_Regions)
            all = Union(all, box);
        m_Regions.assign(1, all);
    }
    // Joining needs two regions, hence the floor of 1. Each step takes out two and puts back one,
    // so the loop ends.
    while (static_cast<int>(m_Regions.size()) > std::max(1, m_Options.maxRegions))
        JoinCheapestPair();

    // The regions don't overlap, so the sum counts no pixel twice. With a 100 by 100 picture and a
    // share of 0.5, regions of 6000 pixels exceed 5000 and the whole picture is drawn.
    float area = 0;
    for (const Rect& box : m_Regions)
        area += Area(box);
    if (area > m_Options.wholeShare * static_cast<float>(after.Width()) * static_cast<float>(after.Height())) {
        m_Whole = true;
        m_Regions.clear();
    }
}

bool FrameDamage::MarkEdits(const DisplayItem* before, int beforeCount, const DisplayItem* after, int afterCount)
{
    // Myers' greedy shortest edit script: frontier[k] is the furthest x reached
    // on diagonal k = x - y; the trace keeps the frontier before each round so
    // the script can be walked back.
    const int maxEdits = std::min(beforeCount + afterCount, m_Options.maxEdits);
    // Round d reads diagonals k - 1 and k + 1, so there is a spare slot at each end: with maxEdits
    // 2, diagonals -3 to 3 sit at indices 0 to 6.
    const int offset = maxEdits + 1;
    const int width = 2 * maxEdits + 3;
    m_Frontier.assign(static_cast<size_t>(width), 0);
    m_Trace.clear();
    int* frontier = m_Frontier.data();
    // The outermost diagonals have only one neighbour to come from; in between the further one
    // wins, and a tie goes right. The walk back uses the same rule, so it retraces the steps
    // taken.
    const auto goesDown = [offset](const int* round, int k, int d) {
        return k == -d || (k != d && round[offset + k - 1] < round[offset + k + 1]);
    };
    int edits = -1;
    for (int d = 0; d <= maxEdits && edits < 0; ++d) {
        // Round d starts at d * width in the trace. The round writes only diagonals of its own
        // parity and reads those of the other, so this copy holds the very values it reads.
        m_Trace.insert(m_Trace.end(), m_Frontier.begin(), m_Frontier.end());
        for (int k = -d; k <= d; k += 2) {
            int x = goesDown(frontier, k, d) ? frontier[offset + k + 1] : frontier[offset + k - 1] + 1;
            int y = x - k;
            while (x < beforeCount && y < afterCount && before[x].SameAs(after[y])) {
                ++x;
                ++y;
            }
            frontier[offset + k] = x;
            if (x >= beforeCount && y >= afterCount) {
                edits = d;
                break;
            }
        }
    }
    if (edits < 0)
        return false;

    // Walks from the end to the start, one edit per round; matched calls in between add no box.
    // For one quad B replaced by C, edits is 2: round 2 goes down and adds C's box, round 1 goes
    // right and adds B's.
    int x = beforeCount;
    int y = afterCount;
    for (int d = edits; d > 0; --d) {
        const int* round = m_Trace.data() + static_cast<std::ptrdiff_t>(d) * width;
        const int k = x - y;
        const bool down = goesDown(round, k, d);
        const int previousK = down ? k + 1 : k - 1;
        const int previousX = round[offset + previousK];
        const int previousY = previousX - previousK;
        // Down inserts a call of the new frame, right deletes one of the old.
        AddBox(down ? after[previousY].bounds : before[previousX].bounds);
        x = previousX;
        y = previousY;
    }
    return true;
}

void FrameDamage::AddBox(const Rect& box)
{
    if (IsEmptyRect(box))
        return;
    // Kept free of overlaps as boxes come in: a box that meets others swallows them.
    Rect grown = box;
    // Starts over after each join, because the grown box may now meet regions it had already
    // passed.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < m_Regions.size(); ++i)
            if (Overlap(m_Regions[i], grown)) {
                grown = Union(grown, m_Regions[i]);
                m_Regions[i] = m_Regions.back();
                m_Regions.pop_back();
                joined = true;
                break;
            }
    }
    m_Regions.push_back(grown);
}

void FrameDamage::JoinCheapestPair()
{
    size_t first = 0;
    size_t second = 1;
    float cheapest = -1;
    for (size_t i = 0; i < m_Regions.size(); ++i)
        for (size_t j = i + 1; j < m_Regions.size(); ++j) {
            // The pixels a join would add that neither region covers. Two 10 by 10 boxes at x 0
            // and x 20 in one row have a union of 300, so 100 are added. Separate regions never
            // give a negative figure, which leaves -1 free to mean no pair yet.
            const float added = Area(Union(m_Regions[i], m_Regions[j])) - Area(m_Regions[i]) - Area(m_Regions[j]);
            if (cheapest < 0 || added < cheapest) {
                cheapest = added;
                first = i;
                second = j;
            }
        }
    const Rect joined = Union(m_Regions[first], m_Regions[second]);
    // The higher index goes first; erasing the lower one would shift it.
    m_Regions.erase(m_Regions.begin() + static_cast<std::ptrdiff_t>(second));
    m_Regions.erase(m_Regions.begin() + static_cast<std::ptrdiff_t>(first));
    // The union may reach over a third region, so it goes back in through AddBox.
    AddBox(joined);
}

} // namespace Engine
