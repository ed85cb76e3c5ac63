#pragma once

#include "bench/measure.h"

/// What the machine charges for a message that goes through one process to another and back, over
/// Unix-domain sockets, with nothing done to it: the least that an applied line can cost.
cost_t bare_round_trip(size_t count);
