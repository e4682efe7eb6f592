/*
 * Copies fields in two passes: FieldCapture turns visiting calls into a tree of named nodes, and
 * FieldApply answers the same calls from that tree. Both keep a stack whose top is the record or
 * array being visited, so each Begin that succeeds needs its matching End. Integers and enums are
 * stored as 64-bit integers and floats as doubles, then cast back to the field's type. A field
 * that is absent from the tree, or stored as another kind of value, keeps what the target already
 * has.
 */
#include "engine/scene/FieldTree.h"

namespace engine {

FieldCapture::FieldCapture()
{
    // Top() uses std::get, which throws on any other alternative, so the root must hold a child
    // list before the first Put.
    m_root.value = FieldNode::Children{};
    m_stack.push_back(&m_root);
}

FieldNode::Children& FieldCapture::Top()
{
    return std::get<FieldNode::Children>(m_stack.back()->value);
}

// Appends without looking for an equal name. Call order is therefore kept, which is what Take's
// quick path and array elements rely on.
template <class T> void FieldCapture::Put(std::string_view name, T value)
{
    FieldNode node;
    node.value = std::move(value);
    Top().emplace_back(std::string(name), std::move(node));
}

void FieldCapture::Visit(std::string_view name, bool& value)
{
    Put(name, value);
}
void FieldCapture::Visit(std::string_view name, std::int32_t& value)
{
    Put(name, std::int64_t{value});
}
void FieldCapture::Visit(std::string_view name, std::int64_t& value)
{
    Put(name, value);
}
void FieldCapture::Visit(std::string_view name, std::uint32_t& value)
{
    // A signed 64-bit integer holds the full unsigned range: 4000000000 is stored as it is and
    // cast back unchanged.
    Put(name, std::int64_t{value});
}
void FieldCapture::Visit(std::string_view name, float& value)
{
    Put(name, double{value});
}
void FieldCapture::Visit(std::string_view name, double& value)
{
    Put(name, value);
}
void FieldCapture::Visit(std::string_view name, std::string& value)
{
    Put(name, value);
}
void FieldCapture::Visit(std::string_view name, Vector2& value)
{
    Put(name, value);
}
void FieldCapture::Visit(std::string_view name, Vector3& value)
{
    Put(name, value);
}
void FieldCapture::Visit(std::string_view name, Vector4& value)
{
    Put(name, value);
}
void FieldCapture::Visit(std::string_view name, Quaternion& value)
{
    Put(name, value);
}
void FieldCapture::Visit(std::string_view name, Color& value)
{
    Put(name, value);
}
void FieldCapture::Visit(std::string_view name, Rect& value)
{
    Put(name, value);
}
void FieldCapture::VisitEnum(std::string_view name, std::int64_t& value, const EnumInfo&)
{
    Put(name, value);
}
void FieldCapture::VisitRef(std::string_view name, RefSlot& slot)
{
    // Only the pointer is stored, without ownership; it is remapped when the tree is applied.
    Put(name, slot.Get());
}

bool FieldCapture::BeginRecord(std::string_view name)
{
    Put(name, FieldNode::Children{});
    // The address is taken after Put, once the node is in its final place. It stays valid while
    // the record is open, since new fields go to the innermost list and the parent's vector cannot
    // grow until EndRecord.
    m_stack.push_back(&Top().back().second);
    return true;
}

void FieldCapture::EndRecord()
{
    m_stack.pop_back();
}

std::optional<std::size_t> FieldCapture::BeginArray(std::string_view name, std::size_t size)
{
    Put(name, FieldNode::Children{});
    FieldNode& node = Top().back().second;
    node.isArray = true;
    m_stack.push_back(&node);
    return size;
}

void FieldCapture::EndArray()
{
    m_stack.pop_back();
}

FieldApply::FieldApply(const FieldNode& root, Remap remap) : m_remap(std::move(remap))
{
    // The cursor points into the caller's tree, so that tree must outlive this visitor.
    m_stack.push_back(Cursor{&std::get<FieldNode::Children>(root.value), 0, false});
}

// Finds the stored node for a field, or null. With a, b, c stored and the cursor at 0, asking for
// c searches, finds index 2 and moves the cursor to 3. Asking for a then searches again and moves
// it to 1, after which b matches at once.
const FieldNode* FieldApply::Take(std::string_view name)
{
    Cursor& cursor = m_stack.back();
    const FieldNode::Children& children = *cursor.children;
    // Array elements are taken by position and their names ignored, so the bounds check in the
    // return serves arrays, where nothing has tested the index yet.
    if (cursor.isArray || (cursor.next < children.size() && children[cursor.next].first == name))
        return cursor.next < children.size() ? &children[cursor.next++].second : nullptr;
    // Out of order: find it by name.
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i].first == name) {
            cursor.next = i + 1;
            return &children[i].second;
        }
    return nullptr;
}

template <class T> void FieldApply::Get(std::string_view name, T& value)
{
    const FieldNode* node = Take(name);
    if (node == nullptr) return;
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> ||
                  std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion> ||
                  std::is_same_v<T, Color> || std::is_same_v<T, Rect>) {
        // get_if gives null when another type is stored, so a mismatch leaves the field alone
        // instead of throwing.
        if (const T* stored = std::get_if<T>(&node->value)) value = *stored;
    } else if constexpr (std::is_integral_v<T>) {
        if (const std::int64_t* stored = std::get_if<std::int64_t>(&node->value))
            value = static_cast<T>(*stored);
    } else {
        // Integers are not converted here: a floating-point field whose node holds an integer
        // keeps its value.
        if (const double* stored = std::get_if<double>(&node->value)) value = static_cast<T>(*stored);
    }
}

void FieldApply::Visit(std::string_view name, bool& value)
{
    Get(name, value);
}
void FieldApply::Visit(std::string_view name, std::int32_t& value)
{
    Get(name, value);
}
void FieldApply::Visit(std::string_view name, std::int64_t& value)
{
    Get(name, value);
}
void FieldApply::Visit(std::string_view name, std::uint32_t& value)
{
    Get(name, value);
}
void FieldApply::Visit(std::string_view name, float& value)
{
    Get(name, value);
}
void FieldApply::Visit(std::string_view name, double& value)
{
    Get(name, value);
}
void FieldApply::Visit(std::string_view name, std::string& value)
{
    Get(name, value);
}
void FieldApply::Visit(std::string_view name, Vector2& value)
{
    Get(name, value);
}
void FieldApply::Visit(std::string_view name, Vector3& value)
{
    Get(name, value);
}
void FieldApply::Visit(std::string_view name, Vector4& value)
{
    Get(name, value);
}
void FieldApply::Visit(std::string_view name, Quaternion& value)
{
    Get(name, value);
}
void FieldApply::Visit(std::string_view name, Color& value)
{
    Get(name, value);
}
void FieldApply::Visit(std::string_view name, Rect& value)
{
    Get(name, value);
}
void FieldApply::VisitEnum(std::string_view name, std::int64_t& value, const EnumInfo&)
{
    Get(name, value);
}

void FieldApply::VisitRef(std::string_view name, RefSlot& slot)
{
    const FieldNode* node = Take(name);
    if (node == nullptr) return;
    // A stored null clears the reference without calling the remap function, which therefore never
    // receives null.
    if (Object* const* stored = std::get_if<Object*>(&node->value))
        slot.Set(*stored != nullptr ? m_remap(*stored) : nullptr);
}

bool FieldApply::BeginRecord(std::string_view name)
{
    const FieldNode* node = Take(name);
    const auto* children = node != nullptr ? std::get_if<FieldNode::Children>(&node->value) : nullptr;
    // Nothing was pushed, so EndRecord must not follow a false result: it would remove the cursor
    // of the enclosing record.
    if (children == nullptr) return false;
    m_stack.push_back(Cursor{children, 0, false});
    return true;
}

void FieldApply::EndRecord()
{
    m_stack.pop_back();
}

std::optional<std::size_t> FieldApply::BeginArray(std::string_view name, std::size_t)
{
    const FieldNode* node = Take(name);
    const auto* children = node != nullptr ? std::get_if<FieldNode::Children>(&node->value) : nullptr;
    // As with BeginRecord, no cursor was pushed, so EndArray must not follow.
    if (children == nullptr) return std::nullopt;
    m_stack.push_back(Cursor{children, 0, true});
    // The captured count is returned and the target's own count ignored: with 5 elements captured,
    // a target holding 2 is told 5.
    return children->size();
}

void FieldApply::EndArray()
{
    m_stack.pop_back();
}

} // namespace engine
