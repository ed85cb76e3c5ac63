// How the session's two dispatchers send their commands, and where they record them.
#pragma once

#include "cli_private/dispatch/match.h"
#include "cli_private/running_config/cli_nv_db.h"

/// Sends for live execution.
class send_match_c : public match_c {
public:
    int match_send(const char* full_name, command_token_data_c& command, int reason, msg_c& msg,
                   int wait, zeq_sap_t sap, filter_c* filter) override;
    int match_send(const char* full_name, const char* handler, int reason, msg_c& msg, int wait,
                   zeq_sap_t sap, filter_c* filter) override;
};

/// While a file is edited: holds back the configuration commands that need no verification, and
/// tells the receiver of any other that the session's database is the one in use.
class edit_match_c : public match_c {
public:
    int match_send(const char* full_name, command_token_data_c& command, int reason, msg_c& msg,
                   int wait, zeq_sap_t sap, filter_c* filter) override;
    int match_send(const char* full_name, const char* handler, int reason, msg_c& msg, int wait,
                   zeq_sap_t sap, filter_c* filter) override;

    void set_db(nv_db_c* db) { m_db = db; }

private:
    nv_db_c* m_db = nullptr;
};

/// Records in the CLI server's running configuration.
class server_recorder_c : public db_recorder_c {
public:
    int add_command(const char* fq_command, const char* comment, unsigned flags) override;
};

/// Records in the database of the edited file, as the server would in the running configuration.
class edit_recorder_c : public nv_db_recorder_c {
public:
    edit_recorder_c() : nv_db_recorder_c(nullptr, 0) {}
    int add_command(const char* fq_command, const char* comment, unsigned flags) override;
};

extern server_recorder_c send_rec_g;
extern send_match_c send_match_g;
extern edit_recorder_c edit_rec_g;
extern edit_match_c edit_match_g;
