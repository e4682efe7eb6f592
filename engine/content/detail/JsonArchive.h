#pragma once

// Engine-internal: content JSON and the field reader and writer over it. Only the engine's .cpp files
// and tests include it (the storage module's records reuse the reader).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/detail/FlatJson.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

// Content is JSON that keeps the order of its keys (a saved file lists fields in description order).
using Json = nlohmann::ordered_json;

// Finds the objects that references in a file name while it is read.
//   null                         no object
//   "settings/x.asset.json"      an asset, by its content path
//   {"ref": 4}                   the object or component with file-local id 4
//   {"ref": 2, "instance": 9}    id 2 inside the template instance whose id is 9
class IReferenceResolver
{
public:
    virtual ~IReferenceResolver() = default;
    // The object of a file-local id (instance: null, or the id of a template instance); null when unknown.
    virtual Object* FindLocal(std::int64_t id, const std::int64_t* instance) = 0;
    // The asset at a content path, loaded on first use. Throws ContentException.
    virtual Object* LoadAsset(const std::string& path) = 0;
};

// Names the objects that references point at while a file is written.
class IReferenceNamer
{
public:
    virtual ~IReferenceNamer() = default;
    // The file-local id of an object of the file being written, or nothing.
    virtual std::optional<std::int64_t> LocalId(const Object& object) = 0;
};

// Where a reader is inside a file: "objects[2].components[0].fields.stats.health".
// Parts are string views: each must outlive its place on the path (field names and JSON keys do).
class FieldPath
{
public:
    FieldPath() = default;
    explicit FieldPath(std::string base) : m_base(std::move(base)) {}
    void Reset(std::string base)
    {
        m_base = std::move(base);
        m_parts.clear();
    }
    void PushKey(std::string_view key) { m_parts.push_back(Part{key, 0, false}); }
    void PushIndex(std::size_t index) { m_parts.push_back(Part{{}, index, true}); }
    void Pop() { m_parts.pop_back(); }
    std::string ToString() const;
    std::string With(std::string_view key) const;

private:
    struct Part
    {
        std::string_view key;
        std::size_t index;
        bool isIndex;
    };
    std::string m_base;
    std::vector<Part> m_parts;
};

// How the field reader sees the library's document: values by pointer.
class JsonDomAccess
{
public:
    using Value = const Json*;

    static JsonKind kind(Value value);
    static bool boolean(Value value) { return value->get<bool>(); }
    static std::int64_t integer(Value value) { return value->get<std::int64_t>(); }
    static std::uint64_t unsignedInteger(Value value) { return value->get<std::uint64_t>(); }
    static double number(Value value) { return value->get<double>(); }
    static std::string_view string(Value value) { return value->get_ref<const std::string&>(); }
    static std::size_t size(Value value) { return value->is_structured() ? value->size() : 0; }
    static Value element(Value array, std::size_t index) { return &(*array)[index]; }
    static std::string_view key(Value object, std::size_t index);
    static Value member(Value object, std::size_t index);
    static std::optional<Value> Find(Value object, std::string_view key);
    // A number's text, as the library writes it.
    static std::string Dump(Value value) { return value->dump(); }
};

// How the field reader sees a FlatJson: values by index.
class FlatJsonAccess
{
public:
    using Value = FlatJson::Index;

    explicit FlatJsonAccess(const FlatJson& document) : m_document(&document) {}

    JsonKind kind(Value value) const { return m_document->kind(value); }
    bool boolean(Value value) const { return m_document->boolean(value); }
    std::int64_t integer(Value value) const { return m_document->integer(value); }
    std::uint64_t unsignedInteger(Value value) const { return m_document->unsignedInteger(value); }
    double number(Value value) const { return m_document->number(value); }
    std::string_view string(Value value) const { return m_document->string(value); }
    std::size_t size(Value value) const { return m_document->size(value); }
    Value element(Value array, std::size_t index) const { return m_document->element(array, index); }
    std::string_view key(Value object, std::size_t index) const { return m_document->key(object, index); }
    Value member(Value object, std::size_t index) const { return m_document->member(object, index); }
    std::optional<Value> Find(Value object, std::string_view key) const
    {
        return m_document->Find(object, key);
    }
    std::string Dump(Value value) const { return m_document->ToJson(value, 1).dump(); }

private:
    const FlatJson* m_document;
};

// Reads one record of a content file into an object through its field description. Missing fields
// keep the object's values; a key that no field claims, a value of the wrong kind, a number out of
// the range of its field (an integer wider than the field's type or an enumeration's underlying type,
// a number too large for a float, more elements than a fixed-size array holds), an unknown enum name
// or a reference that names nothing is a ContentException naming the file and the field path.
// In tolerant mode (for saved records, which outlive the code that wrote them) keys that no field
// claims are skipped and a null value counts as a missing key; everything else is checked as above.
//
// The reader walks a document through `Access` (JsonDomAccess: the library's document; FlatJsonAccess:
// a FlatJson); both read the same text alike. A record's fields are looked for from where the last
// one was found, so fields described in the order the text holds them are found at once.
template <class Access> class BasicJsonReader : public FieldVisitor
{
public:
    using Value = typename Access::Value;

    // `record` must be a JSON object; `basePath` is its place in the file (for messages). The file
    // name and the document must outlive the reader.
    BasicJsonReader(std::string_view file, Access access, Value record, IReferenceResolver* resolver,
                    std::string basePath = {});

    // Starts over on another record (keeps its buffers: one reader can serve many records).
    void Reset(std::string_view file, Access access, Value record, IReferenceResolver* resolver,
               std::string basePath = {});
    // Tolerant mode, off by default; kept across Reset.
    void SetTolerant(bool tolerant) { m_tolerant = tolerant; }
    bool tolerant() const { return m_tolerant; }
    // Checks that every key of the record was claimed by a field (call after VisitFields); nothing to
    // check in tolerant mode.
    void Finish();
    // Throws a ContentException at the current field.
    [[noreturn]] void Fail(std::string_view problem) const;
    std::string_view file() const { return m_file; }
    std::string path() const { return m_path.ToString(); }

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
    void VisitInteger(std::string_view name, std::int64_t& value, std::int64_t minimum,
                      std::int64_t maximum) override;
    // Throws the ContentException at `field` below the current path.
    void Invalid(std::string_view field, std::string_view problem) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    std::optional<std::size_t> BeginArray(std::string_view name, std::size_t size) override;
    void EndArray() override;

private:
    struct Frame
    {
        Value value;
        bool isArray;
        std::size_t next;     // arrays: next element; records: where the next key search starts
        std::size_t seenFrom; // records: first slot of this frame in m_seen
        std::size_t seenCount;
    };

    // The value of a field, or nothing when the record has no such key. Pushes its path part.
    std::optional<Value> Take(std::string_view name);
    void Leave() { m_path.Pop(); }
    void CheckRecordComplete(const Frame& frame);
    std::string KindOf(Value value) const;
    template <class T> void ReadInteger(std::string_view name, T& value);
    std::int64_t Integer(Value value, std::int64_t minimum, std::int64_t maximum);
    template <class T> void ReadFloat(std::string_view name, T& value);
    float Number(Value value, std::string_view what);
    void ReadFloats(Value value, float* out, std::size_t count, const char* const* names,
                    std::size_t required, std::string_view what);

    std::string_view m_file;
    Access m_access;
    IReferenceResolver* m_resolver;
    FieldPath m_path;
    std::vector<Frame> m_frames;
    std::vector<std::uint8_t> m_seen;
    bool m_tolerant = false;
};

// The field reader over the library's document (content files).
class JsonReader final : public BasicJsonReader<JsonDomAccess>
{
public:
    JsonReader(std::string_view file, const Json& record, IReferenceResolver* resolver,
               std::string basePath = {})
        : BasicJsonReader(file, JsonDomAccess{}, &record, resolver, std::move(basePath))
    {
    }
    void Reset(std::string_view file, const Json& record, IReferenceResolver* resolver,
               std::string basePath = {})
    {
        BasicJsonReader::Reset(file, JsonDomAccess{}, &record, resolver, std::move(basePath));
    }
};

// The field reader over a FlatJson (saved records); it reads the document's root.
class FlatJsonReader final : public BasicJsonReader<FlatJsonAccess>
{
public:
    FlatJsonReader(std::string_view file, const FlatJson& document, IReferenceResolver* resolver,
                   std::string basePath = {})
        : BasicJsonReader(file, FlatJsonAccess(document), document.root(), resolver, std::move(basePath))
    {
    }
};

// Writes an object's fields into a JSON record, in description order. Floats are written in their
// shortest exact form; NaN and infinities as "NaN", "Infinity", "-Infinity"; enums by name (bit
// flags as "A|B") when they have names; references as asset paths or {"ref": id}.
class JsonWriter final : public FieldVisitor
{
public:
    // The namer may be null: then only asset references (and null) can be written.
    JsonWriter(std::string file, IReferenceNamer* namer);

    const Json& result() const { return m_root; }
    Json& result() { return m_root; }

    bool IsLoading() const override { return false; }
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
    Json& Put(std::string_view name, Json value);

    std::string m_file;
    IReferenceNamer* m_namer;
    Json m_root;
    std::vector<Json*> m_stack;
    FieldPath m_path;
};

// A float as JSON in its shortest form that reads back to the same float: NonFiniteFloatName's string
// for NaN and the infinities, else ShortestDouble.
Json FloatToJson(float value);
// "NaN", "Infinity" or "-Infinity"; empty for a finite float.
std::string_view NonFiniteFloatName(float value);
// The double of a finite float's shortest decimal form (0.1f gives 0.1, not 0.10000000149011612).
double ShortestDouble(float value);
// An object as a message names it: "the Rigidbody of 'Crate'", "Material 'Blood'".
std::string ObjectDescription(const Object& object);
// The readable name of an enumeration type from its EnumInfo.
std::string EnumTypeName(const EnumInfo& info);

// Reads fields of `target` from a JSON record (a convenience over JsonReader, with Finish).
template <class T>
void ReadFields(std::string_view file, const Json& record, T& target, IReferenceResolver* resolver = nullptr,
                std::string basePath = {})
{
    JsonReader reader(file, record, resolver, std::move(basePath));
    target.VisitFields(reader);
    reader.Finish();
}

// Writes the fields of `source` as a JSON record.
template <class T> Json WriteFields(T& source, IReferenceNamer* namer = nullptr, std::string file = {})
{
    JsonWriter writer(std::move(file), namer);
    source.VisitFields(writer);
    return writer.result();
}

} // namespace engine
