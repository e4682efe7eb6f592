// What the world's settings assets refuse as they load: each error names the asset's file and the field.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/content/ContentException.h"
#include "game/world/BulletItemSettings.h"
#include "game/world/DropItemSettings.h"
#include "game/world/ParachuteSettings.h"
#include "game/world/ParticleSettings.h"
#include "tests/game/world/WorldTestSupport.h"

namespace {

using namespace worldtest;

// Adds nothing to WorldTest; it gives these checks a suite name of their own.
class SettingsCheckTest : public WorldTest
{
};

TEST_F(SettingsCheckTest, BrokenWorldSettingsAreContentErrorsNamingTheFileAndTheField)
{
    // A valid entry for the lists below, so that only the null beside it is at fault. The assets
    // keep its address, so it must outlive the loop.
    engine::Template model(engine::Template::ParseDescription(R"({"name": "Model"})", "model"));
    struct Case
    {
        const char* name;
        // A factory, so each asset is built inside the loop and destroyed at the end of its own
        // turn.
        std::function<std::unique_ptr<engine::ScriptableAsset>()> make;
        // Compared exactly, including the index for an entry of a list.
        const char* field;
    };
    const Case cases[] = {
        {"an ammunition box without its weapon",
         [] { return std::make_unique<Vexmoor::BulletItemSettings>(); }, "m_weapon"},
        {"a drop table row of a negative weight",
         [] {
             auto table = std::make_unique<Vexmoor::DropItemSettings>();
             table->items.resize(2);
             // The first row is valid, so the error has to name index 1 and not simply the first
             // row.
             table->items[0].rate = 1.0f;
             table->items[1].rate = -1.0f;
             return table;
         },
         "items[1].rate"},
        {"an effect of a negative count",
         [] {
             auto effect = std::make_unique<Vexmoor::ParticleSettings>();
             effect->instanceCount = -1;
             return effect;
         },
         "instanceCount"},
        {"an effect with an empty variant",
         [&model] {
             auto effect = std::make_unique<Vexmoor::ParticleSettings>();
             effect->particleSystem.emplace_back(&model);
             // Null comes second for the same reason: the check has to pass over a good variant
             // and report the position of the bad one.
             effect->particleSystem.emplace_back(nullptr);
             return effect;
         },
         "particleSystem[1]"},
        {"a parachute series without parachutes",
         [] { return std::make_unique<Vexmoor::ParachuteSettings>(); }, "drops"},
        {"a parachute series with an empty entry",
         [&model] {
             auto series = std::make_unique<Vexmoor::ParachuteSettings>();
             series->drops.emplace_back(&model);
             series->drops.emplace_back(nullptr);
             return series;
         },
         "drops[1]"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::unique_ptr<engine::ScriptableAsset> asset = test.make();
        // Must be set before OnAfterLoad, since the error takes its file name from here.
        asset->SetAssetPath("settings/items/Broken.asset.json");
        try {
            asset->OnAfterLoad();
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentException& error) {
            EXPECT_EQ(error.file(), "settings/items/Broken.asset.json");
            EXPECT_EQ(error.field(), test.field);
        }
    }
}

} // namespace
