#pragma once

#include <cstdint>

// Highlight colours as 0xRRGGBB, entries of the classic 16-colour text-mode palette.
enum class Colour : std::uint32_t {
    LightCyan = 0x00FFFF,
    LightMagenta = 0xFF00FF,
    Yellow = 0xFFFF00,
    White = 0xFFFFFF,
};
