// The texts of the platform's status codes.
#pragma once

/// Never null. A transport status gives the text of its error number.
extern "C" const char* syserr2str(int status);
