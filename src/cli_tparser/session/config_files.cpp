// The session's own databases: that of the file being edited, and that of a cached mode.
#include "cli_private/common/file_util.h"
#include "cli_private/common/scoped_value.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/modes/cli_iib_cache.h"
#include "cli_private/running_config/cli_nv_db.h"
#include "cli_tparser/builtins/saving.h"
#include "cli_tparser/process/utilities.h"
#include "cli_tparser/session/clic.h"
#include "cli_tparser/session/matchers.h"
#include "platform/log/debug.h"
#include "platform/log/syslog.h"
#include "platform/runtime/server_requests.h"
#include "platform/system/root.h"

#include <ctime>

#include <unistd.h>

namespace {

std::unique_ptr<nv_db_c> make_database(clis_c* server)
{
    std::unique_ptr<nv_db_c> db(new (std::nothrow) nv_db_c);
    if (!db)
        CLI_WARN_NO_MEMORY();
    else if (!db->init(server))
        db.reset();
    return db;
}

} // namespace

void clic_c::attach_edited_db(std::unique_ptr<nv_db_c> db)
{
    edit_rec_g.set_db(db.get());
    edit_match_g.set_db(db.get());
    m_edited_db = std::move(db);
}

int clic_c::load_config_file(const char* name)
{
    return load_config_file(std::string(CLIC_CONFIG_DIR) + '/' + name, name);
}

int clic_c::load_config_file(const std::string& path, const char* name)
{
    attach_edited_db(make_database(m_server));
    if (m_edited_db) {
        iib_cache_c* interfaces = m_edit_dispatcher->get_mode_stack().get_iib_cache();
        interfaces->init(placement::heap);
        m_edited_db->set(interfaces);
        edited_file = path;
        m_dispatcher = m_edit_dispatcher.get();
        m_dispatcher->set_config_mode();
        const scoped_value_c loading(edit_rec_g.record_only, true);
        // The file is taken as the server takes the start-up configuration: whatever ports and
        // interfaces there are at the moment.
        const scoped_value_c lenient(parse_context_c::m_is_loading, 1U);
        if (m_edited_db->load_file(edited_file.c_str(), *m_dispatcher)) {
            m_edited_db->set_changed(is_file_changed(name));
            return 1;
        }
        cli_debug_history("nv:  Couldn't load config file -  %s", name);
    }
    attach_edited_db(nullptr);
    use_send_dispatcher();
    edited_file.clear();
    return 0;
}

int clic_c::save_nv_db(const char* path)
{
    if (!m_edited_db || !m_edited_db->is_changed())
        return 1;
    const std::time_t now = std::time(nullptr);
    char time_text[32];
    std::string text = std::string("!\n! Last Changed: ") + ctime_r(&now, time_text) + "!\n";
    clic_write_version_str(text);
    m_edited_db->write_db([&](std::string_view lines) { return text += lines, true; });
    text += "!\nend\n";
    // The file keeps the rights it was given, such as those of the start-up configuration.
    const std::string file = cli_host_path(path ? path : edited_file);
    return cli_replace_file(file, text, cli_saved_config_copy_mode(file));
}

void clic_c::exit_file()
{
    attach_edited_db(nullptr);
    use_send_dispatcher();
    pop_to_exec();
}

bool clic_c::is_file_changed(const char* name)
{
    return cli_is_file_changed(name) != 0;
}

void clic_c::populate_cache_db(clic_command_dispatcher_c* dispatcher)
{
    const char* fq = dispatcher->get_mode_fq_cmd();
    if (!m_server)
        return cli_debug_history("dxc: Couldn't find clis %s", fq);
    m_cache_db = make_database(m_server);
    if (!m_cache_db)
        return;
    char file[CLIC_TMPNAM_SIZE] = "";
    if (!clic_tmpnam(file) || cli_get_running_config(file, fq, true) != CLI_OK)
        cli_debug_history("nv:  Couldn't retrieve config %s", fq);
    else if (!m_cache_db->load_file(file))
        cli_debug_history("nv:  Couldn't load db %s", file);
    if (*file)
        unlink(cli_host_path(file).c_str());
}

void clic_c::drop_cache_db()
{
    m_cache_db.reset();
}

void clic_c::release_databases()
{
    attach_edited_db(nullptr);
    drop_cache_db();
}
