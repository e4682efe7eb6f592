#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

class FieldVisitor;

// A settings asset: authored data loaded from content by path, one object per asset. Its name is
// its file name without the extensions.
class ScriptableAsset : public NamedObject
{
public:
    ScriptableAsset() = default;
    ~ScriptableAsset() override = default;

    // The authored fields. Derived classes call their base first.
    virtual void VisitFields(FieldVisitor& /*visitor*/) {}
    // After the fields were read (also for assets made in code, when the maker calls it).
    virtual void OnAfterLoad() {}
    // Before the fields are written.
    virtual void OnBeforeSave() {}

    // The content path the asset was loaded from ("settings/weapons/7-M4.asset.json"); empty when made in
    // code.
    const std::string& assetPath() const { return m_assetPath; }
    void SetAssetPath(std::string path) { m_assetPath = std::move(path); }

private:
    std::string m_assetPath;
};

} // namespace engine
