#pragma once

#include "../GameRunTestSupport.h"

namespace menutest {

// The menus' tests run the game as the executable makes it, on a data folder of the test's own.
using uitest::GameRun;
using uitest::GameRunTest;

} // namespace menutest
