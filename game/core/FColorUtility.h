/*
 * Gathers fixed colours as compile-time constants, each written as four channel values and
 * converted to engine::Color, next to a function that makes a random colour. Everything is static,
 * so callers go through the class name and no state is kept.
 */
#pragma once

#include "engine/math/Color.h"

namespace Vexmoor {

// Named opaque colours of the editor drawing and the popups.
class FColorUtility
{
public:
    // Deleted so that no instance can be made.
    FColorUtility() = delete;

    // Static constexpr members are implicitly inline, so these need no definition in a source file
    // however many files include the header. The conversion from Color32 to Color must stay usable
    // at compile time, or the header stops building. The last argument is alpha, 255 in each
    // constant here.
    static constexpr engine::Color BLUE_VIOLET = engine::Color32(138, 43, 226, 255);
    static constexpr engine::Color CORNFLOWER_BLUE = engine::Color32(100, 148, 237, 255);
    static constexpr engine::Color DARK_GREEN = engine::Color32(0, 100, 0, 255);
    static constexpr engine::Color DARK_VIOLET = engine::Color32(148, 0, 211, 255);
    static constexpr engine::Color FIREBRICK = engine::Color32(178, 34, 34, 255);
    static constexpr engine::Color FOREST_GREEN = engine::Color32(34, 139, 34, 255);
    static constexpr engine::Color MAROON = engine::Color32(176, 48, 96, 255);
    static constexpr engine::Color MEDIUM_PURPLE = engine::Color32(147, 112, 219, 255);
    static constexpr engine::Color MIDNIGHT_BLUE = engine::Color32(25, 25, 112, 255);
    static constexpr engine::Color ORANGE = engine::Color32(255, 128, 0, 255);
    // A reddish brown: red 165, with green and blue both 42.
    static constexpr engine::Color CORNSILK = engine::Color32(165, 42, 42, 255);
    static constexpr engine::Color SEAG_REEN = engine::Color32(46, 139, 87, 255);
    static constexpr engine::Color DARK_CYAN = engine::Color32(0, 139, 139, 255);
    static constexpr engine::Color DARK_MAGENTA = engine::Color32(139, 0, 139, 255);
    static constexpr engine::Color DARK_SALMON = engine::Color32(233, 150, 122, 255);
    static constexpr engine::Color DARK_SEA_GREEN = engine::Color32(143, 188, 143, 255);
    static constexpr engine::Color DEEP_PINK = engine::Color32(255, 20, 147, 255);
    static constexpr engine::Color PINK = engine::Color32(255, 192, 203, 255);
    static constexpr engine::Color GOLD = engine::Color32(255, 215, 0, 255);
    static constexpr engine::Color MEDIUMSLATEBLUE = engine::Color32(123, 104, 238, 255);
    static constexpr engine::Color KW_POPUP_INFO = engine::Color32(31, 230, 114, 255);
    // Opaque black: the colour channels are 0 but alpha is still 255.
    static constexpr engine::Color KW_POPUP_BUTTON = engine::Color32(0, 0, 0, 255);
    static constexpr engine::Color HIT_COLLIDER = engine::Color32(173, 216, 230, 255);

    // An opaque colour whose red, green and blue are each a uniform integer 0..254 (the engine's
    // global generator, drawn in that order).
    static engine::Color Random();
};

} // namespace Vexmoor
