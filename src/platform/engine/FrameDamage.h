#pragma once
/// What changed on the screen between two frames, found by comparing their
/// display lists: the calls of the old frame that are gone and the calls of
/// the new one that are new, matched in order (a shortest edit script), give
/// the pixels that can differ. Everything outside their boxes is drawn by the
/// same calls in the same order over the same pixels, so it is unchanged.
/// The boxes are gathered into a few rectangles, or into the whole picture
/// when they cover much of it.

#include <vector>

#include "platform/engine/DisplayList.h"

namespace Engine {

/// Limits of the comparison; every field has a usable default.
struct FrameDamageOptions {
    /// More changed calls than this between the first and the last change are
    /// not matched one by one: everything between them counts as changed.
    int maxEdits = 96;
    /// Rectangles handed to the device at most; more are joined.
    int maxRegions = 4;
    /// Boxes after joining the overlapping ones, above which all join into one.
    int maxBoxes = 24;
    /// Share of the picture above which the whole picture is drawn instead.
    float wholeShare = 0.5f;
};

class FrameDamage {
public:
    explicit FrameDamage(FrameDamageOptions options = {}) : m_Options(options) {}

    /// Compares two frames of a picture of the same size; read the outcome
    /// with Unchanged, Whole and Regions. Keeps its room between frames.
    void Compare(const DisplayList& before, const DisplayList& after);

    /// No pixel differs.
    bool Unchanged() const { return !m_Whole && m_Regions.empty(); }
    /// So much differs that the whole picture is best drawn again.
    bool Whole() const { return m_Whole; }
    /// Otherwise: rectangles in whole pixels, inside the picture and not
    /// overlapping, that hold every pixel that can differ.
    const std::vector<Rect>& Regions() const { return m_Regions; }

private:
    /// Marks the items of the middle stretches that a shortest edit script
    /// deletes or inserts; false when it needs more than maxEdits edits.
    bool MarkEdits(const DisplayItem* before, int beforeCount, const DisplayItem* after, int afterCount);
    void AddBox(const Rect& box);
    /// Joins overlapping boxes until none overlap.
    void JoinOverlapping();
    /// Joins the two boxes whose union adds the least area.
    void JoinCheapestPair();

    FrameDamageOptions m_Options;
    bool m_Whole = false;
    std::vector<Rect> m_Regions;
    // Kept between frames so that comparing allocates nothing once warm.
    std::vector<int> m_Frontier;
    std::vector<int> m_Trace;
};

} // namespace Engine
