#pragma once

namespace engine::detail {

// The name of the SQLite file layer the preference store opens its database through: the system's own,
// with the failures of StorageFaults applied on the way (nothing else when none is set). Registered
// with SQLite on the first call.
const char* FaultAwareVfsName();

} // namespace engine::detail
