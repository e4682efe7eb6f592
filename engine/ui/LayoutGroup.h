#pragma once

#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/RectTransform.h"

namespace engine {

// Padding inside a layout group's rectangle, in its units.
struct RectOffset
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    void VisitFields(FieldVisitor& visitor);
};

enum class TextAnchor
{
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

template <> struct EnumNames<TextAnchor>
{
    static constexpr EnumEntry entries[] = {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
                                            {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                            {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
};

// Places the active RectTransform children of its object, in sibling order. The UI runs every active
// layout group once per frame (parents before children) in its layout pass, before the mesh rebuild.
class LayoutGroup : public Behaviour
{
public:
    using RequiredComponents = Requires<RectTransform>;

    const RectOffset& padding() const { return m_padding; }
    void SetPadding(const RectOffset& padding) { m_padding = padding; }
    TextAnchor childAlignment() const { return m_childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { m_childAlignment = alignment; }

    // Places the children now.
    virtual void SetLayout() = 0;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

    // Where a block of `size` (without padding) starts on the axis (0 x from the left, 1 y from the
    // top), aligned by the child alignment within the padded rectangle.
    float StartOffset(int axis, float size) const;
    // Puts a child at `position` from the left (axis 0) or top (axis 1) edge, `size` long.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);
    // The active RectTransform children, in sibling order (reused storage).
    const std::vector<RectTransform*>& ActiveChildren();

private:
    RectOffset m_padding;
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;
    std::vector<RectTransform*> m_children;
    bool m_registered = false;
};

enum class GridCorner
{
    UpperLeft = 0,
    UpperRight = 1,
    LowerLeft = 2,
    LowerRight = 3,
};

template <> struct EnumNames<GridCorner>
{
    static constexpr EnumEntry entries[] = {
        {"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}};
};

enum class GridAxis
{
    Horizontal = 0,
    Vertical = 1,
};

template <> struct EnumNames<GridAxis>
{
    static constexpr EnumEntry entries[] = {{"Horizontal", 0}, {"Vertical", 1}};
};

enum class GridConstraint
{
    Flexible = 0,
    FixedColumnCount = 1,
    FixedRowCount = 2,
};

template <> struct EnumNames<GridConstraint>
{
    static constexpr EnumEntry entries[] = {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}};
};

// Places children in cells of one size, filling rows (or columns, by the start axis) from the start
// corner. Flexible fits as many cells on a row (column) as the padded rectangle holds (at least one);
// a fixed column or row count sets it. The block of cells is aligned by the child alignment.
class GridLayoutGroup : public LayoutGroup
{
public:
    const Vector2& cellSize() const { return m_cellSize; }
    void SetCellSize(const Vector2& size) { m_cellSize = size; }
    const Vector2& spacing() const { return m_spacing; }
    void SetSpacing(const Vector2& spacing) { m_spacing = spacing; }
    GridCorner startCorner() const { return m_startCorner; }
    void SetStartCorner(GridCorner corner) { m_startCorner = corner; }
    GridAxis startAxis() const { return m_startAxis; }
    void SetStartAxis(GridAxis axis) { m_startAxis = axis; }
    GridConstraint constraint() const { return m_constraint; }
    void SetConstraint(GridConstraint constraint) { m_constraint = constraint; }
    int constraintCount() const { return m_constraintCount; }
    // At least 1.
    void SetConstraintCount(int count) { m_constraintCount = count < 1 ? 1 : count; }

    void SetLayout() override;
    void VisitFields(FieldVisitor& visitor) override;

private:
    Vector2 m_cellSize{100.0f, 100.0f};
    Vector2 m_spacing;
    GridCorner m_startCorner = GridCorner::UpperLeft;
    GridAxis m_startAxis = GridAxis::Horizontal;
    GridConstraint m_constraint = GridConstraint::Flexible;
    int m_constraintCount = 2;
};

} // namespace engine
