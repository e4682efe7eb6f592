/*
 * Declares the field tree and the two visitors that fill it and read it back. A FieldCapture
 * visits the source object, its root() is given to a FieldApply, and that one visits the target.
 * The capture owns the tree and the apply only points into it, so the capture, or a copy of the
 * tree, must stay alive until the target has been visited.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace engine {

// An in-memory copy of a visited object's fields, in visiting order. Capturing an object and
// applying the tree to another object of the same class copies its authored fields; references are
// passed through a remapping function on the way in.
struct FieldNode
{
    using Children = std::vector<std::pair<std::string, FieldNode>>;
    // Nodes can nest because Children is a vector, which keeps its elements outside the node.
    // FieldApply reads by exact alternative, so a new kind of field needs an alternative here and
    // a matching branch in FieldApply::Get. The Object pointer is not owned.
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Vector2, Vector3, Vector4,
                 Quaternion, Color, Rect, Object*, Children>
        value;
    // Set by FieldCapture::BeginArray. FieldApply takes its own array mode from the BeginArray
    // call it receives.
    bool isArray = false;
};

// Reads an object's fields into a tree.
class FieldCapture final : public FieldVisitor
{
public:
    FieldCapture();
    // Refers to the capture's own member, so it is valid only as long as the capture. The tree is
    // complete once every record and array has been closed.
    const FieldNode& root() const { return m_root; }

    bool IsLoading() const override { return false; }
    // Values arrive by non-const reference because both visitors share one interface; the capture
    // only copies from them.
    void Visit(std::string_view name, bool& value) override;
    void Visit(std::string_view name, std::int32_t& value) override;
    void Visit(std::string_view name, std::int64_t& value) override;
    void Visit(std::string_view name, std::uint32_t& value) override;
    void Visit(std::string_view name, float& value) override;
    void Visit(std::string_view name, double& value) override;
    void Visit(std::string_view name, std::string& value) override;
    void Visit(std::string_view name, Vector2& value) override;
    void Visit(std::string_view name, Vector3& value) override;
    void Visit(std::string_view name, Vector4& value) override;
    void Visit(std::string_view name, Quaternion& value) override;
    void Visit(std::string_view name, Color& value) override;
    void Visit(std::string_view name, Rect& value) override;
    void VisitEnum(std::string_view name, std::int64_t& value, const EnumInfo& info) override;
    void VisitRef(std::string_view name, RefSlot& slot) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    std::optional<std::size_t> BeginArray(std::string_view name, std::size_t size) override;
    void EndArray() override;

private:
    // Can stay a declaration here because it is private and called only in the source file that
    // defines it.
    template <class T> void Put(std::string_view name, T value);
    FieldNode::Children& Top();

    FieldNode m_root;
    // The bottom entry is the address of m_root, so a capture has to stay where it was
    // constructed. The entries above it point to open records and arrays inside that tree.
    std::vector<FieldNode*> m_stack;
};

// Writes a captured tree into an object of the same class.
class FieldApply final : public FieldVisitor
{
public:
    using Remap = std::function<Object*(Object*)>;
    FieldApply(const FieldNode& root, Remap remap);

    bool IsLoading() const override { return true; }
    void Visit(std::string_view name, bool& value) override;
    void Visit(std::string_view name, std::int32_t& value) override;
    void Visit(std::string_view name, std::int64_t& value) override;
    void Visit(std::string_view name, std::uint32_t& value) override;
    void Visit(std::string_view name, float& value) override;
    void Visit(std::string_view name, double& value) override;
    void Visit(std::string_view name, std::string& value) override;
    void Visit(std::string_view name, Vector2& value) override;
    void Visit(std::string_view name, Vector3& value) override;
    void Visit(std::string_view name, Vector4& value) override;
    void Visit(std::string_view name, Quaternion& value) override;
    void Visit(std::string_view name, Color& value) override;
    void Visit(std::string_view name, Rect& value) override;
    void VisitEnum(std::string_view name, std::int64_t& value, const EnumInfo& info) override;
    void VisitRef(std::string_view name, RefSlot& slot) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    // The size argument is ignored; the result is the captured count, or nullopt when the tree has
    // no such list.
    std::optional<std::size_t> BeginArray(std::string_view name, std::size_t size) override;
    void EndArray() override;

private:
    // The reading position in one open record or array. `next` is the child expected next and
    // equals the number of children once the last has been taken.
    struct Cursor
    {
        // Never null: BeginRecord and BeginArray return before pushing when there is no child
        // list.
        const FieldNode::Children* children;
        std::size_t next;
        bool isArray;
    };
    // Moves the top cursor past the node it returns, so each call consumes one array element.
    const FieldNode* Take(std::string_view name);
    template <class T> void Get(std::string_view name, T& value);

    Remap m_remap;
    std::vector<Cursor> m_stack;
};

} // namespace engine
