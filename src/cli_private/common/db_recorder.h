// Where a dispatcher keeps the configuration commands that it has run.
#pragma once

class db_recorder_c {
public:
    virtual ~db_recorder_c() = default;

    /// Records one command, given in fully qualified form. `comment` holds the "!!" lines before
    /// it ("" for none); `flags` is 1 when it has a password in clear. Non-zero on success.
    virtual int add_command(const char* fq_command, const char* comment, unsigned flags) = 0;

    /// Turns the dispatcher into a loader, which records its lines and executes none.
    bool record_only = false;
};
