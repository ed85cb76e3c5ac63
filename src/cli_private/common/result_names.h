#pragma once

#include "platform/values/result_codes.h"

/// The name of a result code. The text for a code without one lasts until the next call.
const char* clic_error_code_str(int code);
