#pragma once

#include <string>

namespace vexmoor {

// The game time at the start of a line of the run, as "[ 12.34 s]".
std::string Now();

// A rich text without its markup tags.
std::string PlainText(const std::string& text);

} // namespace vexmoor
