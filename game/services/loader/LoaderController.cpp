/*
 * Runs the loading list as one coroutine started from OnStart, awaiting each task before the next
 * begins and then notifying the listeners.
 */
#include "game/services/loader/LoaderController.h"

#include "engine/core/FieldVisitor.h"
#include "game/services/loader/LoaderTask.h"

namespace Vexmoor {

void LoaderController::Refresh(int index, int count)
{
    m_proggres = count == 0 ? 0.0f : static_cast<float>(index) / static_cast<float>(count);
}

void LoaderController::SetTasks(std::vector<LoaderTask*> tasks)
{
    m_tasks.assign(tasks.begin(), tasks.end());
}

void LoaderController::OnStart()
{
    Script::OnStart();
    StartRoutine(Run());
}

engine::Routine LoaderController::Run()
{
    m_proggres = 0.0f;
    // Works on a copy, so a SetTasks call during a wait cannot disturb the indexing; it only
    // affects a later run.
    const std::vector<engine::Ref<LoaderTask>> tasks = m_tasks;
    const int count = static_cast<int>(tasks.size());
    for (int done = 0; done < count; ++done) {
        if (LoaderTask* task = tasks[static_cast<std::size_t>(done)].get()) {
            engine::Routine load = task->Load();
            co_await load;
        }
        // Outside the null check so that empty entries advance too: after the second of four, 2 /
        // 4 gives 0.5.
        Refresh(done + 1, count);
    }
    OnComplete.Invoke();
}

void LoaderController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_tasks", m_tasks);
    engine::Field(visitor, "m_onComplete", OnComplete);
}

} // namespace Vexmoor
