#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentException.h"
#include "engine/content/ScriptableAsset.h"
#include "engine/runtime/Subsystem.h"

namespace engine {

class Runtime;

// The settings assets (`*.asset.json`) and templates (`*.template.json`) of the content folder,
// loaded by path on first use and cached: one object per asset for the life of the Runtime.
//
// An asset file names its type (registered in the TypeRegistry) and its fields:
//   {"type": "WeaponSettings", "fields": {"damage": 12, "sound": "settings/audio/shot.asset.json"}}
// References to other assets are their content paths; loading an asset loads what it refers to
// (cycles between assets are fine: each asset is cached before its fields are read). An asset's
// name is its file name without the extensions. If anything fails, no asset of that load stays.
class AssetDatabase final : public Subsystem
{
public:
    explicit AssetDatabase(Runtime& runtime);
    ~AssetDatabase() override;

    // The database of the current Runtime (made on first use).
    static AssetDatabase& Current();

    const std::filesystem::path& root() const { return m_root; }
    // Reads content from another folder from now on; the cached assets are dropped.
    void SetRoot(std::filesystem::path root);

    // The asset at a content path ("settings/weapons/7-M4.asset.json"). Throws ContentException for
    // a missing or broken file, an unknown type, or an asset of another type than T.
    template <class T = ScriptableAsset> T* Load(std::string_view path)
    {
        return static_cast<T*>(LoadAs(path, typeid(T), [](ScriptableAsset* asset) -> bool {
            return dynamic_cast<T*>(asset) != nullptr;
        }));
    }
    // The cached asset at a path, or null when it has not been loaded.
    ScriptableAsset* Find(std::string_view path) const;
    bool IsLoaded(std::string_view path) const { return Find(path) != nullptr; }
    std::size_t loadedCount() const { return m_assets.size(); }

    // Writes an asset to a content path (its before-save hook first) and returns the text written.
    // An asset made in code takes the path as its own; the cache does not take it over.
    std::string Save(ScriptableAsset& asset, std::string_view path);
    // Drops a cached asset: it is destroyed and references to it become null.
    void Unload(std::string_view path);
    void UnloadAll();

    std::filesystem::path FullPath(std::string_view path) const;

    // "a/./b\\c.json" -> "a/b/c.json". Throws ContentException for an empty path, an absolute one or
    // one that leaves the content folder.
    static std::string NormalizePath(std::string_view path);
    // The name of the asset at a path: the file name without its extensions.
    static std::string AssetNameOf(std::string_view path);

private:
    using Accepts = bool (*)(ScriptableAsset*);
    ScriptableAsset* LoadAs(std::string_view path, const std::type_info& expected, Accepts accepts);
    ScriptableAsset* LoadNew(const std::string& path);

    std::filesystem::path m_root;
    std::unordered_map<std::string, std::unique_ptr<ScriptableAsset>> m_assets;
    // Paths cached by the load in progress (outermost call), dropped again if it fails.
    std::vector<std::string>* m_loading = nullptr;
};

} // namespace engine
