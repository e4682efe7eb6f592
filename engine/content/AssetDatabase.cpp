/*
 * Turns content paths into cached asset objects and writes assets back as JSON. A load normalizes
 * the path, looks in m_assets, and on a miss has LoadNew read the file, make the object, cache it
 * and read its fields, which comes back to LoadAs through AssetResolver for referenced assets.
 * These nested loads share one list through m_loading, so that a failure can undo the whole load.
 * Save goes the other way: AssetToJson, a temporary file, then a rename.
 */
#include "engine/content/AssetDatabase.h"

#include <fstream>
#include <sstream>

#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/detail/ContentJson.h"
#include "engine/content/detail/JsonText.h"
#include "engine/core/TypeName.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {

constexpr std::string_view ASSET_SUFFIX = ".asset.json";
constexpr std::string_view TEMPLATE_SUFFIX = ".template.json";
constexpr std::string_view SCENE_SUFFIX = ".scene.json";

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Asset fields refer to other assets only (an asset file holds no objects).
class AssetResolver final : public IReferenceResolver
{
public:
    explicit AssetResolver(AssetDatabase& database) : m_database(database) {}
    Object* FindLocal(std::int64_t, const std::int64_t*) override { return nullptr; }
    Object* LoadAsset(const std::string& path) override { return m_database.Load(path); }

private:
    AssetDatabase& m_database;
};

} // namespace

AssetDatabase::AssetDatabase(Runtime& runtime) : m_root(runtime.settings().contentFolder) {}

AssetDatabase::~AssetDatabase() = default;

AssetDatabase& AssetDatabase::Current()
{
    return Runtime::Current().Get<AssetDatabase>();
}

void AssetDatabase::SetRoot(std::filesystem::path root)
{
    // The cache is keyed by paths relative to the root, so entries of the old folder would
    // otherwise answer for the new one.
    UnloadAll();
    m_root = std::move(root);
}

std::string AssetDatabase::NormalizePath(std::string_view path)
{
    std::string text(path);
    // Backslashes are turned first, because outside Windows std::filesystem takes them as ordinary
    // characters of a name.
    for (char& c : text)
        if (c == '\\') c = '/';
    if (text.empty()) throw ContentException("an empty content path");
    std::filesystem::path normal = std::filesystem::path(text).lexically_normal();
    std::string result = normal.generic_string();
    // In the normalized form of a relative path a remaining ".." stands at the front: "a/../../b"
    // becomes "../b" and is refused, while "a/../b" becomes "b" and passes. The slash in the test
    // lets a name such as "..b" through.
    if (normal.is_absolute() || result == ".." || result.rfind("../", 0) == 0 || result == ".")
        throw ContentException(text, "", "the path is not inside the content folder");
    return result;
}

std::string AssetDatabase::AssetNameOf(std::string_view path)
{
    std::string_view file = path;
    std::size_t slash = file.find_last_of("/\\");
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    // The double extensions come first: "guns/7-M4.asset.json" gives "7-M4", where cutting at the
    // last dot would give "7-M4.asset".
    for (std::string_view suffix : {ASSET_SUFFIX, TEMPLATE_SUFFIX, SCENE_SUFFIX})
        if (EndsWith(file, suffix)) return std::string(file.substr(0, file.size() - suffix.size()));
    // Other files lose their last extension: "a.b.png" gives "a.b". A name without a dot, or with
    // its single dot in front such as ".cfg", stays whole.
    std::size_t dot = file.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

std::filesystem::path AssetDatabase::FullPath(std::string_view path) const
{
    return m_root / NormalizePath(path);
}

Json ReadContentJson(const AssetDatabase& assets, std::string_view path)
{
    std::string normal = AssetDatabase::NormalizePath(path);
    std::filesystem::path full = assets.root() / normal;
    std::ifstream in(full, std::ios::binary);
    if (!in) throw ContentException(normal, "", "missing file (looked for " + full.string() + ")");
    std::stringstream text;
    text << in.rdbuf();
    return ParseJsonText<Json>(text.str(), normal);
}

ScriptableAsset* AssetDatabase::Find(std::string_view path) const
{
    auto found = m_assets.find(NormalizePath(path));
    return found != m_assets.end() ? found->second.get() : nullptr;
}

// Takes the cached asset or loads it, then checks the type. The check stands outside the try
// block, so an outermost request for the wrong type fails but leaves the loaded asset cached.
ScriptableAsset* AssetDatabase::LoadAs(std::string_view path, const std::type_info& expected, Accepts accepts)
{
    std::string normal = NormalizePath(path);
    ScriptableAsset* asset = nullptr;
    auto found = m_assets.find(normal);
    if (found != m_assets.end()) {
        asset = found->second.get();
    } else {
        // The outermost load owns the list of what it adds, and drops all of it if anything fails.
        std::vector<std::string> added;
        // A nested call finds m_loading set and adds to the outer list. If A refers to B and B to
        // a missing C, the list holds A and B, and the outermost call erases both; otherwise they
        // would stay cached half read.
        bool outermost = m_loading == nullptr;
        if (outermost) m_loading = &added;
        try {
            asset = LoadNew(normal);
        } catch (...) {
            if (outermost) {
                for (const std::string& loaded : added)
                    m_assets.erase(loaded);
                m_loading = nullptr;
            }
            throw;
        }
        if (outermost) m_loading = nullptr;
    }
    if (!accepts(asset))
        throw ContentException(normal, "",
                               "wrong type: the asset is a " + ShortTypeName(typeid(*asset)) + ", not a " +
                                   ShortTypeName(expected));
    return asset;
}

// Must be called through LoadAs, since it adds to the list behind m_loading. The suffix of the
// path decides what is made.
ScriptableAsset* AssetDatabase::LoadNew(const std::string& path)
{
    Json document = ReadContentJson(*this, path);
    std::unique_ptr<ScriptableAsset> made;
    const Json* fields = nullptr;
    if (EndsWith(path, TEMPLATE_SUFFIX)) {
        if (!document.is_object())
            throw ContentException(path, "", "a template is the description of its root object");
        // The document is moved into the template, so fields stays null and the field reading
        // below is skipped.
        made = std::make_unique<Template>(
            std::make_shared<const JsonDocument>(JsonDocument{std::move(document)}));
    } else if (EndsWith(path, ASSET_SUFFIX)) {
        if (!document.is_object())
            throw ContentException(path, "", "expected {\"type\": ..., \"fields\": {...}}");
        for (const auto& [key, value] : document.items())
            if (key != "type" && key != "fields")
                throw ContentException(path, key, "unknown key (an asset file has type and fields)");
        auto type = document.find("type");
        if (type == document.end() || !type->is_string())
            throw ContentException(path, "type", "an asset file names its type");
        TypeRegistry::AssetFactory factory = TypeRegistry::Global().FindAsset(type->get<std::string>());
        if (factory == nullptr)
            throw ContentException(path, "type", "unknown asset type '" + type->get<std::string>() + "'");
        made = factory();
        auto found = document.find("fields");
        // Points into document, which lives until the end of this function. Without a "fields" key
        // the asset keeps the values its factory gave it.
        if (found != document.end()) fields = &*found;
    } else {
        throw ContentException(path, "", "not an asset (expected a *.asset.json or *.template.json file)");
    }

    made->SetName(AssetNameOf(path));
    made->SetAssetPath(path);
    // Stays usable while nested loads grow m_assets, because the object is held through a
    // unique_ptr and does not move.
    ScriptableAsset* asset = made.get();
    // Cached before the fields are read, so that a cycle ends: when A refers to B and B to A, the
    // inner Load finds A in the map. B's OnAfterLoad may therefore see an A whose fields are not
    // all read.
    m_assets.emplace(path, std::move(made));
    m_loading->push_back(path);

    if (fields != nullptr) {
        AssetResolver resolver(*this);
        JsonReader reader(path, *fields, &resolver, "fields");
        asset->VisitFields(reader);
        reader.Finish();
    }
    try {
        asset->OnAfterLoad();
    } catch (const ContentException&) {
        throw;
    } catch (const std::exception& error) {
        throw ContentException(path, "", std::string("after-load: ") + error.what());
    }
    // The document is kept by templates only; an asset keeps what its fields read.
    return asset;
}

Json AssetToJson(ScriptableAsset& asset)
{
    asset.OnBeforeSave();
    std::string type = TypeRegistry::Global().AssetName(typeid(asset));
    if (type.empty())
        throw ContentException(asset.assetPath(), "type",
                               "the asset type " + ShortTypeName(typeid(asset)) + " is not registered");
    Json document = Json::object();
    document["type"] = type;
    document["fields"] = WriteFields(asset, nullptr, asset.assetPath());
    return document;
}

std::string AssetDatabase::Save(ScriptableAsset& asset, std::string_view path)
{
    std::string normal = NormalizePath(path);
    if (!EndsWith(normal, ASSET_SUFFIX))
        throw ContentException(normal, "", "a settings asset is saved as a *.asset.json file");
    if (asset.assetPath().empty()) asset.SetAssetPath(normal);
    std::string text = AssetToJson(asset).dump(2) + "\n";
    std::filesystem::path full = m_root / normal;
    std::error_code error;
    std::filesystem::create_directories(full.parent_path(), error);
    std::filesystem::path temporary = full;
    temporary += ".tmp";
    {
        // The block closes the stream before the rename. A write error seen here throws while the
        // previous file is still in place.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) throw ContentException(normal, "", "cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, full, error);
    if (error) throw ContentException(normal, "", "cannot write " + full.string() + ": " + error.message());
    return text;
}

void AssetDatabase::Unload(std::string_view path)
{
    m_assets.erase(NormalizePath(path));
}

void AssetDatabase::UnloadAll()
{
    m_assets.clear();
}

} // namespace engine
