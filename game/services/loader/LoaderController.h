#pragma once

#include <vector>

#include "engine/content/PersistentEvent.h"
#include "engine/core/Ref.h"
#include "game/core/Script.h"

namespace Vexmoor {

class LoaderTask;

// Runs its loading tasks one after another, from OnStart, and raises OnComplete once all have ended
// (at once for an empty list; an empty entry counts as done). Progress is the fraction of the tasks
// done so far.
class LoaderController final : public Script
{
public:
    engine::PersistentEvent<> OnComplete;

    float Progress() const { return m_proggres; }
    // Sets the progress to index / count as a fraction (0 when count is 0).
    void Refresh(int index, int count);

    void SetTasks(std::vector<LoaderTask*> tasks);

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnStart() override;

private:
    engine::Routine Run();

    std::vector<engine::Ref<LoaderTask>> m_tasks;
    float m_proggres = 0.0f;
};

} // namespace Vexmoor
