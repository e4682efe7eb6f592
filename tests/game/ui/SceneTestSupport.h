#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "../services/ServicesTestSupport.h"
#include "engine/content/AssetDatabase.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/services/ServicesSystem.h"
#include "engine/ui/Text.h"
#include "game/core/CoreTypes.h"
#include "game/core/LanguageManager.h"
#include "game/data/GameData.h"
#include "game/data/PlayerSettings.h"
#include "game/ui/menus/IntroMenu.h"
#include "game/ui/menus/MenuManager.h"
#include "game/weapons/WeaponSettings.h"

namespace uitest {

// The content's menu scenes as the game opens them: the services object of the boot scene after its
// start-up (a new game of 500 coins, nothing owned), the menu stack with the 13 scenes registered, and a
// finger over the engine's input.
class MenuSceneTest : public servicestest::ServicesTest
{
protected:
    static constexpr const char* PLAYER_SETTINGS = "settings/player/PlayerSettings.asset.json";

    void SetUp() override
    {
        servicestest::ServicesTest::SetUp();
        Vexmoor::BootCore(h.runtime());
        Boot();
        ASSERT_TRUE(RunStartUp());
        player = engine::AssetDatabase::Current().Load<Vexmoor::Data::PlayerSettings>(PLAYER_SETTINGS);
        player->Initialize();
        engine::GameObject* language = engine::GameObject::Create("Language Manager");
        engine::DontDestroyOnLoad(language);
        language->AddComponent<Vexmoor::LanguageManager>();
        Vexmoor::LanguageManager::ChangeLanguage(Vexmoor::SystemLanguage::English);
        engine::GameObject* menus = engine::GameObject::Create("Menu Manager");
        engine::DontDestroyOnLoad(menus);
        Vexmoor::RegisterMenuScenes(*menus->AddComponent<Vexmoor::MenuManager>());
        m_input = std::make_unique<engine::InputDriver>(h.runtime().Get<engine::InputSystem>());
    }

    // Runs frames until the menu scene pushed has opened.
    void Open()
    {
        const Vexmoor::MenuManager* menus = Vexmoor::MenuManager::Instance();
        for (int i = 0; i < 100 && menus->IsLoading(); ++i)
            h.Step();
        ASSERT_FALSE(menus->IsLoading()) << "the menu scene did not open";
        h.Step();
    }
    template <class T> T& Push()
    {
        Vexmoor::MenuManager::Push<T>(engine::LoadSceneMode::Additive);
        Open();
        return Top<T>();
    }
    template <class T, class K> T& Push(K data, engine::LoadSceneMode mode = engine::LoadSceneMode::Additive)
    {
        Vexmoor::MenuManager::Push<T, K>(std::move(data), mode);
        Open();
        return Top<T>();
    }
    // The top menu, which the test expects to be a T.
    template <class T> T& Top()
    {
        T* menu = dynamic_cast<T*>(Vexmoor::MenuManager::Instance()->Top());
        EXPECT_NE(menu, nullptr) << "the top menu is not the one expected";
        return *menu;
    }

    // The object of that name in the top menu's scene (depth first, inactive ones too).
    engine::GameObject& Find(const std::string& name)
    {
        engine::Transform* root = Vexmoor::MenuManager::Instance()->Top()->transform();
        engine::GameObject* found = FindIn(*root, name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    static engine::GameObject* FindIn(engine::Transform& root, const std::string& name)
    {
        if (root.name() == name) return root.gameObject();
        for (engine::Transform* child : root.children())
            if (engine::GameObject* found = FindIn(*child, name)) return found;
        return nullptr;
    }
    std::string TextOf(const std::string& name) { return Find(name).GetComponent<engine::Text>()->text(); }
    bool Shown(const std::string& name) { return Find(name).activeInHierarchy(); }

    // A tap at the middle of the object: pressed in one frame, released in the next, then a frame for the
    // screen to answer.
    void Tap(const std::string& name)
    {
        engine::GameObject& target = Find(name);
        EXPECT_TRUE(target.activeInHierarchy()) << name << " is not on the screen";
        std::array<engine::Vector3, 4> corners;
        dynamic_cast<const engine::RectTransform*>(target.transform())->GetWorldCorners(corners);
        const int finger = m_input->PressFinger(
            engine::Vector2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f));
        h.Step();
        m_input->ReleaseFinger(finger);
        h.Steps(2);
    }

    Vexmoor::Weapons::WeaponSettings& Weapon(const std::string& path)
    {
        return *engine::AssetDatabase::Current().Load<Vexmoor::Weapons::WeaponSettings>(path);
    }
    void SetCoins(int coins, int rank = 1)
    {
        Game().Player().SetForceLevelAndMoney(coins, rank, player->maxMoney, 100);
    }
    int Coins() { return Game().Player().Money(); }
    // The saves asked for so far.
    int Saves()
    {
        int count = 0;
        for (const std::string& line : Platform().crashReporter().logLines())
            count += line == "Save Game" ? 1 : 0;
        return count;
    }
    // The analytics events of that name sent so far.
    int Events(const std::string& name)
    {
        int count = 0;
        for (const engine::AnalyticsEvent& event : Platform().analytics().events())
            count += event.name == name ? 1 : 0;
        return count;
    }

    Vexmoor::Data::PlayerSettings* player = nullptr;

private:
    std::unique_ptr<engine::InputDriver> m_input;
};

} // namespace uitest
