#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/services/gamesservice/BaseWaitFor.h"

namespace Vexmoor {

// Waits for the list of the cloud saved games (the cache, else the network). On success the names of
// the saved games are appended to `outFiles` when the waiting routine sees the answer, so the list
// must live as long as that routine waits (a late answer after it has gone touches nothing).
class WaitForFecthSaves final : public BaseWaitFor
{
public:
    explicit WaitForFecthSaves(std::vector<std::string>& outFiles);

    bool KeepWaiting() override;

private:
    struct Answer
    {
        bool success = false;
        std::vector<std::string> names;
    };

    std::shared_ptr<Answer> m_answer;
    std::vector<std::string>& m_outFiles;
    bool m_delivered = false;
};

} // namespace Vexmoor
