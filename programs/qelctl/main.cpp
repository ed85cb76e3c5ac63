// qelctl: starts and stops the services of the switch under $QEL_ROOT.

#include "cli_private/definitions/loader.h"
#include "cli_private/modes/server_state.h"
#include "platform/aaa/accounting_log.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/memory/segment.h"
#include "platform/runtime/service_records.h"
#include "platform/system/files.h"
#include "platform/system/layout.h"
#include "platform/system/root.h"
#include "platform/values/text.h"
#include "programs/qelctl/descriptor_limit.h"
#include "programs/qelctl/service.h"
#include "programs/qelctl/stack_limit.h"

#include <filesystem>
#include <optional>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr char USAGE[] =
    "usage: qelctl start [--definitions DIR]...  start the services that are not running\n"
    "       qelctl stop                          stop them all\n"
    "       qelctl restart                       stop them, and start them as they were\n";

/// What the running services were started from: the build, the definitions, their directories.
constexpr char STAMP_PATH[] = "/var/run/qelctl.stamp";
constexpr std::chrono::seconds START_TIMEOUT{120};

using directories_t = std::vector<std::string>;

const service_c daemon_service("qeld");
const service_c profile_service("qel-services");
const service_c server_service("clis");
const service_c manager_service("jux");
const service_c demo_service("demo");

/// What keeps the services from the stack they are made for; empty when nothing does.
std::string narrow_stack;

// Text goes to standard error whole: a formatted print to it takes a buffer on the stack, which
// may be small.
bool fail(const std::string& what)
{
    std::fputs(("qelctl: " + what + "\n").c_str(), stderr);
    return false;
}

fs::path shipped_definitions()
{
    return cli_install_dir() + "/share/qel/definitions";
}

/// Changes when a file of the directories that the server reads does.
std::string fingerprint(const directories_t& directories)
{
    std::set<std::string> files;
    std::error_code ignored;
    for (const std::string& directory : directories)
        for (const fs::directory_entry& file : fs::directory_iterator(directory, ignored))
            if (clis_reads_definition_file(file.path()))
                files.insert(
                    file.path().native() +
                    std::to_string(file.last_write_time(ignored).time_since_epoch().count()));
    size_t hash = 0;
    for (const std::string& file : files)
        hash = hash * 31 + std::hash<std::string>()(file);
    return std::to_string(hash);
}

std::vector<std::string> stamp_of(const directories_t& extra)
{
    directories_t all = extra;
    all.push_back(cli_host_path(CLI_DEFINITION_DIR));
    std::vector stamp{fingerprint({cli_install_dir() + "/bin", cli_install_dir() + "/lib"}),
                      fingerprint(all)};
    stamp.insert(stamp.end(), extra.begin(), extra.end());
    return stamp;
}

std::vector<std::string> running_stamp()
{
    const std::string text = cli_read_file(cli_host_path(STAMP_PATH)).value_or("");
    const auto lines = text_split(text, "\n");
    std::vector<std::string> stamp(lines.begin(), lines.end());
    stamp.resize(std::max<size_t>(stamp.size(), 2));
    return stamp;
}

directories_t running_directories()
{
    const auto stamp = running_stamp();
    return {stamp.begin() + 2, stamp.end()};
}

/// The root's definitions are links to the shipped ones, beside any files of its own.
void link_definitions()
{
    const fs::path directory = cli_host_path(CLI_DEFINITION_DIR);
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, ignored))
        if (fs::read_symlink(entry, ignored)
                .parent_path()
                .native()
                .ends_with("share/qel/definitions"))
            fs::remove(entry, ignored);
    for (const fs::directory_entry& file : fs::directory_iterator(shipped_definitions(), ignored))
        fs::create_symlink(file, directory / file.path().filename(), ignored);

    const fs::path topics = cli_host_path(CLI_HELP_TOPICS_FILE);
    cli_make_directories(topics.parent_path());
    fs::create_symlink(fs::path("../../cli") / topics.filename(), topics, ignored);
}

/// How long a component may wait for a server that cannot start giving it its configuration.
constexpr std::chrono::seconds DEFERRED_TIMEOUT{10};

/// Whether the service has registered with the running server, and is ready; with `deferred`,
/// whether the server cannot yet give it its configuration.
bool is_ready_component(const service_c& service, bool* deferred = nullptr)
{
    if (cli_smalloc_is_stale())
        cli_smalloc_close();
    auto* state =
        static_cast<clis_c*>(cli_smalloc_open(segment_id::server) ? cli_get_fixed_data() : nullptr);
    wrq_lock_t* lock = nullptr;
    if (!state || !state->create_lock(0, &lock))
        return false;
    bool ready = false;
    if (state->acquire_lock(clis_c::read_side, lock)) {
        const comp_tag_c* tag =
            state->parse_tree_ready ? state->comp_tags.find(service.name().c_str()) : nullptr;
        const bool own = tag && tag->get_epid() == static_cast<uint32_t>(service.pid());
        ready = own && tag->is_ready();
        if (deferred)
            *deferred = own && !ready && tag->is_deferred();
        state->release_lock(clis_c::read_side, lock);
    }
    state->destroy_lock(lock);
    return ready;
}

bool is_ready(const service_c& service)
{
    if (&service == &daemon_service)
        return zeq_sap_is_bound(ZEQ_SAP_SHELL_DAEMON);
    // It binds this access point last.
    if (&service == &profile_service)
        return zeq_sap_is_bound(ZEQ_SAP_FABRIC_ACCESS);
    return is_ready_component(service);
}

bool start_one(const service_c& service, const directories_t& arguments, std::string& started)
{
    if (service.is_running())
        return true;
    if (!service.start(arguments))
        return fail("cannot start " + service.name() + ": " + std::strerror(errno));
    // A component cannot register with a server that has ended meanwhile.
    const bool registers = &service == &manager_service || &service == &demo_service;
    const auto server_ended = [&] { return registers && !server_service.is_running(); };
    // A shortage that lasts would otherwise keep us until our own time-out.
    std::optional<cli_duration_t> deferred_since;
    const auto long_deferred = [&] {
        bool deferred = false;
        if (!registers || is_ready_component(service, &deferred) || !deferred)
            deferred_since.reset();
        else if (!deferred_since)
            deferred_since = cli_clock_now();
        return deferred_since && cli_clock_now() - *deferred_since >= DEFERRED_TIMEOUT;
    };
    const bool settled = cli_wait_until(START_TIMEOUT, [&] {
        return is_ready(service) || !service.is_running() || server_ended() || long_deferred();
    });
    std::fputs(service.log().c_str(), stderr);
    // A service killed by a signal may have run out of stack.
    const auto why = [](const service_c& ended) {
        const std::string ending = ended.ending();
        return ending.empty() ? std::string()
                              : ": " + ending + (narrow_stack.empty() ? "" : "; " + narrow_stack);
    };
    if (!is_ready(service) && server_ended())
        return fail(service.name() + " did not start: " + server_service.name() + " has ended" +
                    why(server_service));
    if (!is_ready(service) && long_deferred())
        return fail(service.name() + " did not start: " + server_service.name() +
                    " has no thread or memory to give it its configuration");
    if (!settled || !service.is_running())
        return fail(service.name() + " did not start" + why(service));
    started += (started.empty() ? "" : ", ") + service.name();
    return true;
}

bool stop()
{
    bool stopped = true;
    for (const service_c* service :
         {&demo_service, &manager_service, &server_service, &profile_service, &daemon_service})
        stopped = (service->stop() || fail(service->name() + " does not stop")) && stopped;
    return stopped;
}

void warn_of_differences(const directories_t& directories)
{
    const auto running = running_stamp();
    const auto wanted = stamp_of(directories);
    if (running[0] != wanted[0])
        std::fputs("The running services are older than this build; stop them to use it.\n",
                   stderr);
    if (running[1] != wanted[1])
        std::fputs("The running services have other definitions; stop them to change that.\n",
                   stderr);
}

bool start(const directories_t& directories)
{
    link_definitions();
    const bool afresh = !server_service.is_running();
    if (afresh) {
        // A new server starts from the saved configuration, and so must the component.
        demo_service.stop();
        manager_service.stop();
        unlink(cli_host_path(im_state_path).c_str());
        aaa_accounting_create_log();
        std::string stamp;
        for (const std::string& line : stamp_of(directories))
            stamp += line + "\n";
        const unique_fd_c file(creat(cli_host_path(STAMP_PATH).c_str(), 0600));
        cli_write_all(file.get(), stamp);
    } else {
        warn_of_differences(directories);
    }

    std::string started;
    if (!start_one(daemon_service, {}, started) || !start_one(profile_service, {}, started) ||
        !start_one(server_service, directories, started) ||
        !start_one(manager_service, {}, started) || !start_one(demo_service, {}, started)) {
        if (afresh)
            stop();
        return false;
    }
    if (!started.empty())
        std::fputs(("Started " + started + " in " + cli_root() +
                    "; they run until they are stopped (./run --stop).\n")
                       .c_str(),
                   stderr);
    return true;
}

bool run(std::string_view action, const directories_t& directories)
{
    if (action == "stop" && access(cli_root().c_str(), F_OK) != 0)
        return true;
    if (!cli_is_service_user(geteuid()))
        return (action == "start" && zeq_sap_is_bound(ZEQ_SAP_CLI_SERVER)) ||
               fail("only the owner of " + cli_root() + " can start and stop its services");

    // Two of us at once take turns, and the second finds the work done.
    const unique_fd_c lock(cli_lay_out_root() ? open(cli_host_path(CLI_SERVICES_LOCK).c_str(),
                                                     O_RDWR | O_CREAT | O_CLOEXEC, 0600)
                                              : -1);
    if (!lock || flock(lock.get(), LOCK_EX) != 0)
        return fail("cannot lay out " + cli_root() + ": " + std::strerror(errno));
    if (action == "start")
        return start(directories);
    return stop() && (action == "stop" || start(running_directories()));
}

} // namespace

int main(int argc, char** argv)
{
    narrow_stack = raise_stack_limit();
    raise_descriptor_limit();
    const std::string_view action = argc > 1 ? argv[1] : "";
    directories_t directories;
    int next = 2;
    for (; action == "start" && next + 1 < argc && std::string_view(argv[next]) == "--definitions";
         next += 2) {
        std::error_code error;
        directories.push_back(fs::canonical(argv[next + 1], error));
        if (error)
            return !fail(std::string(argv[next + 1]) + ": " + error.message());
    }
    if (next != argc || (action != "start" && action != "stop" && action != "restart")) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    return run(action, directories) ? EXIT_SUCCESS : EXIT_FAILURE;
}
