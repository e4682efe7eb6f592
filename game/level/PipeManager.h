#pragma once

#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Ref.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class Pipe;

// The grenade pipe range: it opens its pipes group by group in order 0, 1, 2 and on (the pipes of one
// order at once) from the preparation count-down's end (the global event CountdownFinish); a group
// whose every pipe has blown opens the next, and when the next order has no pipe (every pipe done, or
// a gap in the orders) the level ends completed ("Pipe Manager is complete destroy all."). When the
// HUD's count-down clock runs out first (HudMenu::OnTimeElsapsed) the level ends completed ("Pipe
// Manager is Complete."), the pipes left open as they are.
class PipeManager : public Script
{
public:
    static constexpr const char* ALL_DESTROYED_REASON = "Pipe Manager is complete destroy all.";
    static constexpr const char* TIME_REASON = "Pipe Manager is Complete.";

    PipeManager();
    ~PipeManager() override;

    // Opens the first group.
    void StartPipeManager();
    // Opens the next group (the pipes of the next order, in list order); without any the level ends.
    void ActiveNextPipes();
    // The pipe blew: it leaves the open group, and an empty group opens the next.
    void PipeDestroy(Pipe* pipe);
    // The count-down ran out: the level ends completed.
    void TimeFinish();

    int CurrentIndex() const { return m_currentIndex; }
    const std::vector<engine::Ref<Pipe>>& CurrentPipes() const { return m_currentPipes; }

    void VisitFields(engine::FieldVisitor& visitor) override;

    std::vector<engine::Ref<Pipe>> pipes;
    engine::Ref<engine::Template> arrowTemplate;

protected:
    // Listens to CountdownFinish and the HUD's clock, and tells every pipe its manager.
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void GetPipesByOrder(int order, std::vector<engine::Ref<Pipe>>& found) const;

    std::vector<engine::Ref<Pipe>> m_currentPipes;
    int m_currentIndex = -1;
};

} // namespace Vexmoor
