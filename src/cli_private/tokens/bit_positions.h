// Bits of a 32-bit mask by number, 0 being the least significant. Other numbers name no bit.
#pragma once

constexpr int cli_bit_pos_set(unsigned mask, unsigned position)
{
    return position < 32 && (mask >> position & 1) != 0;
}

constexpr void cli_set_bit_pos(unsigned& mask, unsigned position)
{
    if (position < 32)
        mask |= 1U << position;
}
