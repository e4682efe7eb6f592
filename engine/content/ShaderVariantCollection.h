#pragma once

#include <string>
#include <vector>

#include "engine/content/ScriptableAsset.h"

namespace engine {

// The stand-in for a collection of shader variants that the loading screen preloads: a list of
// variant names. An asynchronous load of it prepares VARIANTS_PER_STEP variants per scene-loading
// step, reporting its progress; WarmUp "compiles" every variant at once.
class ShaderVariantCollection final : public ScriptableAsset
{
public:
    static constexpr int VARIANTS_PER_STEP = 8;

    std::vector<std::string> variants;

    int variantCount() const { return static_cast<int>(variants.size()); }
    bool isWarmedUp() const { return m_warmedUp; }
    void WarmUp() { m_warmedUp = true; }

    void VisitFields(FieldVisitor& visitor) override;

private:
    bool m_warmedUp = false;
};

} // namespace engine
