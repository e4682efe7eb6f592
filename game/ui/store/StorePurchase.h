#pragma once

#include <functional>
#include <optional>

#include "game/data/PurhcaseResult.h"

namespace Vexmoor {

// How every page of the store runs a coin purchase or a change of the saved game: the operation's
// refusals (a price the economy values lack or that is out of the wallet's range, a weapon no longer
// owned or rented, ...) never leave the page: they are logged with the page's name and answered as no
// result, and since the saved game's operations check before they change anything, nothing was
// bought, taken or changed.
class StorePurchase
{
public:
    StorePurchase() = delete;

    // A price that can be paid: above 0 and within the wallet's ceiling. Any other price means the item
    // is not for sale, and its price button is not offered.
    static bool IsValidPrice(int price);

    // The operation's result, or nothing when it refused (logged as "<page>: <reason>").
    static std::optional<Data::PurhcaseResult> Run(const char* page,
                                                   const std::function<Data::PurhcaseResult()>& purchase);
    // A change of the saved game (equip, clear, rent): false when it refused (logged).
    static bool Change(const char* page, const std::function<void()>& change);

    // Asks the services to save the game (nothing without them).
    static void Save();
};

} // namespace Vexmoor
