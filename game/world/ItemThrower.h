#pragma once

#include "game/core/Script.h"

namespace Vexmoor {

// Drops items of the level's drop table around its object, as dying enemies ask it to. Only the request
// is declared here: the drop itself (a random item thrown from the start point onto the navigation mesh
// within the radius range) comes with the world's item spawner, and until then a request drops nothing.
class ItemThrower : public Script
{
public:
    ItemThrower();
    ~ItemThrower() override;

    // Drops one item.
    virtual void Drop();
};

} // namespace Vexmoor
