/*
 * Formats the run's printed lines: a game-time stamp, and a copy of a text that drops everything
 * from '<' through the next '>'.
 */
#include "app/vexmoor/RunLog.h"

#include <fmt/format.h>

#include "engine/runtime/Time.h"

namespace vexmoor {

std::string Now()
{
    return fmt::format("[{:6.2f} s]", engine::Time::time());
}

std::string PlainText(const std::string& text)
{
    std::string plain;
    bool inTag = false;
    for (char c : text) {
        if (c == '<') inTag = true;
        if (!inTag) plain.push_back(c);
        if (c == '>') inTag = false;
    }
    return plain;
}

} // namespace vexmoor
