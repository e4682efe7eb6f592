/*
 * Assembles small screens for tests out of JSON text and gives them the game services they talk
 * to. The free functions each return one fragment, and a screen is made by passing their results
 * as the components or children of a Node. Build parses the finished text, instantiates it and
 * hangs it under the canvas. SetUp puts the game data, the economy values and the services manager
 * on one object and hands the same player settings to the data and the economy, so it has to run
 * before the helpers that use those pointers.
 */
#pragma once

#include <fmt/format.h>

#include <memory>
#include <string>

#include "../data/DataTestSupport.h"
#include "UITestSupport.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/Template.h"
#include "engine/scene/Instantiate.h"
#include "engine/services/ServicesSystem.h"
#include "game/core/CoreTypes.h"
#include "game/data/GameData.h"
#include "game/data/PlayerSettings.h"
#include "game/services/ServicesManager.h"
#include "game/weapons/WeaponSettings.h"

namespace uitest {

// One object of a test screen: a rectangle at (x, y) of the screen, 100 x 100 unless given.
inline std::string Node(const std::string& name, int id, float x, float y, const std::string& components,
                        const std::string& children = "", bool active = true, float w = 100, float h = 100)
{
    // Anchors and pivot at 0 make the position count from the parent's lower-left corner, so a
    // nested node is placed relative to the node around it. A node at (200, 100) of the default
    // size has its middle at (250, 150). The name goes in unescaped, and an id of 0 leaves the id
    // field out.
    return fmt::format(
        R"({{{}"name": "{}", "rect": true, "active": {}, "transform": {{"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [{}, {}], "anchoredPosition": [{}, {}]}}, "components": [{}], "children": [{}]}})",
        id != 0 ? fmt::format(R"("id": {}, )", id) : std::string(), name, active ? "true" : "false", w, h, x,
        y, components, children);
}
inline std::string Ref(int id)
{
    return fmt::format(R"({{"ref": {}}})", id);
}
inline std::string Image(int id = 0, const std::string& fields = "")
{
    // An id of 0 and empty fields are both left out: Image(5) gives {"type": "Image", "id": 5}.
    return fmt::format(R"({{"type": "Image"{}{}}})", id != 0 ? fmt::format(R"(, "id": {})", id) : "",
                       fields.empty() ? "" : ", \"fields\": {" + fields + "}");
}
inline std::string Component(const std::string& type, int id, const std::string& fields = "")
{
    // Unlike Image, this writes the id and the fields even when they are 0 or empty:
    // Component("Text", 7) ends in "id": 7, "fields": {}.
    return fmt::format(R"({{"type": "{}", "id": {}, "fields": {{{}}}}})", type, id, fields);
}
inline std::string Text(int id)
{
    return Component("Text", id);
}

// A screen built for the test, with the services object the store and the result screens talk to:
// the game data with a new game, the test's economy values, the services manager (whose saves are
// counted) and the sample content's player settings.
class ScreenTest : public UITest
{
protected:
    void SetUp() override
    {
        // The base registers the game's types and creates the canvas that Build needs as a parent.
        UITest::SetUp();
        Vexmoor::BootCore(h.runtime());
        services = engine::GameObject::Create("Services");
        manager = services->AddComponent<Vexmoor::ServicesManager>();
        // GameData is not added here: adding ServicesManager has to bring it along, so the lookup
        // must follow that line.
        game = services->GetComponent<Vexmoor::Data::GameData>();
        economy = services->AddComponent<datatest::FakeGameManager>();
        player = engine::AssetDatabase::Current().Load<Vexmoor::Data::PlayerSettings>(
            "settings/player/PlayerSettings.asset.json");
        game->SetPlayerSettings(player);
        game->Delete();
        player->Initialize();
        economy->SetPlayerSettings(player);
    }

    // Builds the screen from its description under the canvas.
    engine::GameObject* Build(const std::string& description)
    {
        // Each template is held until the fixture goes, behind its own pointer, so its address
        // stays the same while the vector grows.
        m_templates.push_back(std::make_unique<engine::Template>(
            engine::Template::ParseDescription(description, "the test's screen")));
        engine::GameObject* screen = engine::Instantiate(*m_templates.back());
        screen->transform()->SetParent(canvas->transform(), false);
        return screen;
    }
    // The descendant of that name (depth first).
    static engine::GameObject* FindIn(engine::Transform& root, const std::string& name)
    {
        // The root itself can match, and a parent is tested before its children, so of several
        // objects with one name the first in depth-first order is returned.
        if (root.name() == name) return root.gameObject();
        for (engine::Transform* child : root.children())
            if (engine::GameObject* found = FindIn(*child, name)) return found;
        return nullptr;
    }
    engine::GameObject& Find(engine::GameObject& root, const std::string& name)
    {
        engine::GameObject* found = FindIn(*root.transform(), name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    Vexmoor::Weapons::WeaponSettings& Weapon(const std::string& path)
    {
        return *engine::AssetDatabase::Current().Load<Vexmoor::Weapons::WeaponSettings>(path);
    }
    void SetCoins(int coins)
    {
        Vexmoor::Data::PlayerData& wallet = game->Player();
        // The current level is passed back in, so a test can change the money without choosing a
        // rank.
        wallet.SetForceLevelAndMoney(coins, wallet.Level(), player->maxMoney, 100);
    }
    int Coins() const { return game->Player().Money(); }
    // The saves asked for so far.
    int Saves()
    {
        // Saves are recognised by the exact log line. The count covers the whole log of this
        // runtime, so a test interested in one action needs the difference before and after it.
        int count = 0;
        for (const std::string& line : h.runtime().Get<engine::ServicesSystem>().crashReporter().logLines())
            count += line == "Save Game" ? 1 : 0;
        return count;
    }

    engine::GameObject* services = nullptr;
    Vexmoor::ServicesManager* manager = nullptr;
    Vexmoor::Data::GameData* game = nullptr;
    datatest::FakeGameManager* economy = nullptr;
    Vexmoor::Data::PlayerSettings* player = nullptr;

private:
    std::vector<std::unique_ptr<engine::Template>> m_templates;
};

} // namespace uitest
