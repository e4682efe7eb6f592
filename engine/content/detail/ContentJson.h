#pragma once

// Engine-internal: the JSON side of the content module's public classes (the descriptions of
// templates, the project's navigation settings, assets in their saved form). Only the engine's .cpp
// files and the engine's tests include it; the public headers hold these documents opaquely.

#include <string_view>

#include "engine/content/detail/JsonArchive.h"

namespace engine {

class AssetDatabase;
class GameObject;
class ScriptableAsset;

// A parsed JSON value behind the opaque handle (`std::shared_ptr<const JsonDocument>`) that public
// headers hold.
struct JsonDocument
{
    Json value;
};

// A content file of the database's folder, parsed with ParseJsonText. Throws ContentException for a
// missing file or invalid JSON (naming the file, the line and the column).
Json ReadContentJson(const AssetDatabase& assets, std::string_view path);

// The JSON form of an asset (its before-save hook first), as AssetDatabase::Save writes it. Throws
// ContentException for an asset type that is not registered or a reference it cannot write.
Json AssetToJson(ScriptableAsset& asset);

// The template description of a live hierarchy: every object and component gets a file-local id
// and references inside the hierarchy are written with them. Throws ContentException for a field
// that refers outside the hierarchy (other than to an asset).
Json WriteTemplate(const GameObject& root);

} // namespace engine
