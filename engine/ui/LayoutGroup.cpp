/*
 * Places child rectangles in an aligned grid. SetLayout collects the active children, works out
 * the columns and rows from the constraint and the rectangle, gets the block's start on each axis
 * from StartOffset and positions each child through SetChildAlongAxis. Positions count from the
 * left and from the top, and only SetChildAlongAxis turns them into anchored positions. A group is
 * registered with the current UISystem on activation and unregistered on deactivation or
 * destruction.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/UISystem.h"

namespace engine {

void RectOffset::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "left", left);
    Field(visitor, "right", right);
    Field(visitor, "top", top);
    Field(visitor, "bottom", bottom);
}

// ---- LayoutGroup -------------------------------------------------------------------------------

void LayoutGroup::VisitFields(FieldVisitor& visitor)
{
    Behaviour::VisitFields(visitor);
    Field(visitor, "padding", m_padding);
    Field(visitor, "childAlignment", m_childAlignment);
}

void LayoutGroup::OnActivate()
{
    Behaviour::OnActivate();
    if (UISystem* ui = UISystem::Current()) {
        ui->RegisterLayoutGroup(*this);
        m_registered = true;
    }
}

void LayoutGroup::OnDeactivate()
{
    if (m_registered)
        if (UISystem* ui = UISystem::Current()) ui->UnregisterLayoutGroup(*this);
    m_registered = false;
    Behaviour::OnDeactivate();
}

void LayoutGroup::OnDestroyed()
{
    // Skipped when OnDeactivate has already unregistered the group.
    if (m_registered)
        if (UISystem* ui = UISystem::Current()) ui->UnregisterLayoutGroup(*this);
    m_registered = false;
    Behaviour::OnDestroyed();
}

const std::vector<RectTransform*>& LayoutGroup::ActiveChildren()
{
    // Each call refills the same vector, so a list returned earlier changes with it. Children
    // without a RectTransform are left out, and only a child's own active flag is tested.
    m_children.clear();
    for (Transform* child : transform()->children()) {
        auto* rect = dynamic_cast<RectTransform*>(child);
        if (rect != nullptr && rect->gameObject()->activeSelf()) m_children.push_back(rect);
    }
    return m_children;
}

float LayoutGroup::StartOffset(int axis, float size) const
{
    const Rect r = rectTransform()->rect();
    const float available = axis == 0 ? r.width : r.height;
    const float padded = size + static_cast<float>(axis == 0 ? m_padding.horizontal() : m_padding.vertical());
    // The anchors are numbered row by row, three to a row, so the remainder gives the column and
    // the quotient the row. MiddleRight is 5, which gives 1 across and 0.5 down.
    const int alignment = static_cast<int>(m_childAlignment);
    // 0 start, 0.5 middle, 1 end of the axis (for y, the start is the top).
    const float fraction = (axis == 0 ? alignment % 3 : alignment / 3) * 0.5f;
    const float lead = static_cast<float>(axis == 0 ? m_padding.left : m_padding.top);
    // With width 500, padding 10 left and 30 right, and a centred block of 300, this is 10 + (500
    // - 340) * 0.5 = 90. A block too large for the space makes the difference negative, so a
    // centred one spills over both sides.
    return lead + (available - padded) * fraction;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size)
{
    // Anchor the child to the left (x) or top (y) edge, then place its pivot.
    Vector2 anchorMin = child.anchorMin();
    Vector2 anchorMax = child.anchorMax();
    anchorMin[axis] = anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    child.SetAnchorMin(anchorMin);
    child.SetAnchorMax(anchorMax);
    // With both anchors on one edge, the size delta on this axis is the child's size. The other
    // axis keeps its values, so a full placement takes one call per axis.
    Vector2 sizeDelta = child.sizeDelta();
    sizeDelta[axis] = size;
    child.SetSizeDelta(sizeDelta);
    Vector2 anchored = child.anchoredPosition();
    const Vector2 pivot = child.pivot();
    // Anchored y grows upwards while position grows downwards, hence the minus signs. At position
    // 20, size 100 and pivot 0.5, x becomes 70 and y becomes -70.
    anchored[axis] = axis == 0 ? position + size * pivot.x : -position - size * (1.0f - pivot.y);
    child.SetAnchoredPosition(anchored);
}

// ---- GridLayoutGroup ---------------------------------------------------------------------------

void GridLayoutGroup::SetLayout()
{
    const std::vector<RectTransform*>& children = ActiveChildren();
    const int count = static_cast<int>(children.size());
    if (count == 0) return;
    const Rect r = rectTransform()->rect();
    const RectOffset& pad = padding();

    // Cells per row (columns) and per column (rows) the grid may use.
    int columns = 1;
    int rows = 1;
    // n cells need only n - 1 gaps, so one gap is added before dividing by the step: 320 wide with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding from losing
    // a cell that fits exactly. A step of zero or less counts as practically unlimited, which also
    // avoids dividing by zero.
    auto fit = [](float available, float cell, float gap) {
        const float step = cell + gap;
        if (step <= 0.0f) return 1 << 30;
        return std::max(1, static_cast<int>(std::floor((available + gap + 0.001f) / step)));
    };
    // Rounds up, so a partly filled line counts: 7 children at 3 per line need 3 lines. The
    // divisor must be positive.
    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    switch (m_constraint) {
    case GridConstraint::FixedColumnCount:
        columns = m_constraintCount;
        rows = ceilDiv(count, columns);
        break;
    case GridConstraint::FixedRowCount:
        rows = m_constraintCount;
        columns = ceilDiv(count, rows);
        break;
    case GridConstraint::Flexible:
        columns = fit(r.width - static_cast<float>(pad.horizontal()), m_cellSize.x, m_spacing.x);
        rows = fit(r.height - static_cast<float>(pad.vertical()), m_cellSize.y, m_spacing.y);
        break;
    }

    // Cells along the start axis before the next row (column) starts, and the grid actually used.
    const bool byRows = m_startAxis == GridAxis::Horizontal;
    const int perLine = std::max(1, byRows ? columns : rows);
    const int lines = ceilDiv(count, perLine);
    // The block of cells that alignment works with; cells beyond it (an overflowing flexible grid)
    // continue past its edge.
    const int shownColumns = byRows ? std::min(perLine, count) : std::min(std::max(columns, 1), lines);
    // For ten children by rows in a flexible grid that fits 3 columns and 2 rows, lines is 4 but
    // the block is 3 by 2, and the last two rows run past it.
    const int shownRows = byRows ? std::min(std::max(rows, 1), lines) : std::min(perLine, count);
    const float blockWidth = shownColumns * m_cellSize.x + (shownColumns - 1) * m_spacing.x;
    const float blockHeight = shownRows * m_cellSize.y + (shownRows - 1) * m_spacing.y;
    const float startX = StartOffset(0, blockWidth);
    const float startY = StartOffset(1, blockHeight);
    const bool fromRight = m_startCorner == GridCorner::UpperRight || m_startCorner == GridCorner::LowerRight;
    const bool fromBottom = m_startCorner == GridCorner::LowerLeft || m_startCorner == GridCorner::LowerRight;

    for (int i = 0; i < count; ++i) {
        int column = byRows ? i % perLine : i / perLine;
        int row = byRows ? i / perLine : i % perLine;
        if (fromRight) column = shownColumns - 1 - column;
        // Counting from the far side mirrors the block. With two shown rows, rows 0, 1 and 2
        // become 1, 0 and -1, so overflow continues past the top.
        if (fromBottom) row = shownRows - 1 - row;
        RectTransform& child = *children[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, startX + (m_cellSize.x + m_spacing.x) * static_cast<float>(column),
                          m_cellSize.x);
        SetChildAlongAxis(child, 1, startY + (m_cellSize.y + m_spacing.y) * static_cast<float>(row),
                          m_cellSize.y);
    }
}

void GridLayoutGroup::VisitFields(FieldVisitor& visitor)
{
    LayoutGroup::VisitFields(visitor);
    Field(visitor, "cellSize", m_cellSize);
    Field(visitor, "spacing", m_spacing);
    Field(visitor, "startCorner", m_startCorner);
    Field(visitor, "startAxis", m_startAxis);
    Field(visitor, "constraint", m_constraint);
    Field(visitor, "constraintCount", m_constraintCount);
    // Loading bypasses SetConstraintCount, so its minimum is restored here; SetLayout divides by
    // this count.
    if (visitor.IsLoading() && m_constraintCount < 1) m_constraintCount = 1;
}

} // namespace engine
