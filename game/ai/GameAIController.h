#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/render/ShaderProperties.h"
#include "game/ai/AIController.h"
#include "game/ai/ICharacter.h"
#include "game/core/MessageListener.h"
#include "game/data/AddWeaponKillMessage.h"
#include "game/level/Game.h"

namespace Vexmoor {

class EnemySettings;

// The base of every game character that thinks for itself (each zombie kind, the soldier, the
// companion, the civilians, the cat): the AI controller's frame work runs only while the game plays
// (Game::IsPlaying), the ground below is measured with a ray, and a kill is reported to the player's
// weapon statistics through the message endpoint on the character's own object.
template <class T> class GameAIController : public AIController<T>, public virtual ICharacter
{
public:
    using RequiredComponents = engine::Requires<RandomController, MessageListener>;

    // Length of the ground ray of IsHitGrounded.
    static constexpr float GROUND_RAY_LENGTH = 1.0f;
    // The shader property with which the kinds fade a dead body out.
    static inline const std::int32_t SHADER_DISSOLVER_ID = engine::Shader::PropertyToID("_DissolverAmount");

    // The AI controller's frame work, only while the game plays. Kinds with a frame step of their own
    // call this one from it.
    void OnFrame() override
    {
        if (Game::IsPlaying()) BaseAIController::FrameStep();
    }

    void MoveToScene(engine::Scene scene) override { BaseAIController::MoveToScene(scene); }

    // Sends GameEvent::AddWeaponKill with (aggressor, enemy) through the object's message endpoint; the
    // message is delivered at the end of the frame.
    void AddEnemyKillInPlayerStats(Script* aggressor, EnemySettings* enemy)
    {
        if (MessageListener* listener = m_messageListener.get())
            listener->SendMessage(GameEvent::AddWeaponKill,
                                  std::make_shared<AddWeaponKillMessage>(aggressor, enemy));
    }

    void OnEditorReset()
    {
        BaseAIController::OnEditorReset();
        m_messageListener = this->template GetComponent<MessageListener>();
    }
    void OnEditorValidate()
    {
        BaseAIController::OnEditorValidate();
        m_messageListener = this->template GetComponent<MessageListener>();
    }

    void VisitFields(engine::FieldVisitor& visitor) override
    {
        AIController<T>::VisitFields(visitor);
        engine::Field(visitor, "m_messageListener", m_messageListener);
    }

protected:
    GameAIController() = default;

    void OnCreate() override
    {
        AIController<T>::OnCreate();
        if (m_messageListener.isUnset()) m_messageListener = this->template GetComponent<MessageListener>();
    }

    // A ray from the character's position straight down, 1 unit long, on the default raycast layers.
    bool IsHitGrounded(engine::RaycastHit& hit) override
    {
        return engine::Physics::Raycast(this->transform()->position(), engine::Vector3::down(), hit,
                                        GROUND_RAY_LENGTH);
    }

    engine::Ref<MessageListener> m_messageListener;
};

} // namespace Vexmoor
