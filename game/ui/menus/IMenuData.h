#pragma once

namespace Vexmoor {

// Marks the open data that a menu is pushed with.
class IMenuData
{
public:
    virtual ~IMenuData() = default;
};

} // namespace Vexmoor
