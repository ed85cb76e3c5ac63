/*
 * Turns the rules file into users, roles and authorization rules, and keeps the result until the
 * file changes. aaa_current_rules compares a stamp of the file with the last one and reloads on a
 * difference; parsing then hands each line to a reader that remembers which role is being
 * described. A single bad statement discards the whole text in favour of fallback rules that carry
 * the fault. A missing file counts as an empty one and yields the defaults.
 */
#include "platform/aaa/aaa_rules.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <mutex>
#include <span>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/aaa/authorization.h"
#include "platform/aaa/identity.h"
#include "platform/aaa/static_role.h"
#include "platform/interfaces/if_index.h"
#include "platform/log/syslog.h"
#include "platform/system/files.h"
#include "platform/system/root.h"

namespace {

using words_t = std::span<const std::string>;

constexpr char admin_role[] = "network-admin";
constexpr char operator_role[] = "network-operator";
constexpr char any_user[] = "*";

bool read_number(std::string_view text, uint32_t& number)
{
    // from_chars reports empty text and overflow as errors but stops quietly at a stray character,
    // so the end is checked too: "12x" is refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

// "7" or "10-20".
bool read_run(std::string_view text, role_id_set_c::run_t& run)
{
    // Without a dash the whole text serves as both ends, so "7" becomes 7 to 7. A reversed run
    // such as "20-10" is refused.
    const size_t dash = text.find('-');
    return read_number(text.substr(0, dash), run.low) &&
           read_number(dash == text.npos ? text : text.substr(dash + 1), run.high) &&
           run.low <= run.high;
}

// Commas and spaces separate alike: "1,3 5" and "1, 3, 5" give the same items.
command_words_t list_items(words_t words)
{
    std::string list;
    for (const std::string& word : words)
        list.append(word).append(" ");
    std::ranges::replace(list, ',', ' ');
    return split_command_words(list);
}

// A name whose last number may be a run: "ethernet1/1-4".
bool read_interface_run(const std::string& item, role_id_set_c& ifindexes)
{
    constexpr uint32_t max_run = 4096;
    // The name ends at the last character that is neither digit nor dash: "ethernet1/1-4" splits
    // into "ethernet1/" and "1-4". An item without such a character has no name and is refused.
    const size_t name_end = item.find_last_not_of("0123456789-");
    if (name_end == item.npos)
        return false;
    role_id_set_c::run_t run{};
    if (!read_run(item.substr(name_end + 1), run) || run.high - run.low > max_run)
        return false;
    // Counting offsets instead of the numbers themselves lets the loop end even when the run
    // reaches the largest 32-bit value.
    for (uint32_t offset = 0; offset <= run.high - run.low; offset++) {
        const uint32_t ifindex =
            if_index_from_name(item.substr(0, name_end + 1) + std::to_string(run.low + offset));
        if (!ifindex)
            return false;
        ifindexes.add(ifindex, ifindex);
    }
    return true;
}

// Gives nothing both for other keywords and for an invalid pattern. read_role_detail then tries
// its remaining keywords, none of which is "permit" or "deny", so a bad pattern fails there.
std::optional<aaa_command_rule_t> read_rule(words_t words)
{
    if (words.empty() || (words[0] != "permit" && words[0] != "deny"))
        return std::nullopt;
    const command_pattern_c pattern({words.begin() + 1, words.end()});
    if (!pattern.is_valid())
        return std::nullopt;
    return aaa_command_rule_t{words[0] == "permit", pattern};
}

// Takes statements one by one, in file order. The two built-in roles exist from the start, so a
// file can refer to them but not define them again. finish() moves the rules out and must be the
// last call.
class rules_reader_c {
public:
    rules_reader_c()
    {
        define(admin_role, static_role::network_admin);
        define(operator_role, static_role::network_operator);
    }

    bool read_statement(words_t words)
    {
        const std::string& keyword = words[0];
        const words_t arguments = words.subspan(1);
        if (keyword == "role")
            return read_role(arguments);
        if (m_role && read_role_detail(words))
            return true;
        // A line that does not describe the open role closes it and is tried as a statement of its
        // own. Details must therefore follow their role directly: "vlans 5" after a "user" line is
        // refused.
        m_role = nullptr;
        return (keyword == "user" && read_user(arguments)) ||
               (keyword == "authorization" && read_methods(arguments)) ||
               (keyword == "authorize" && read_authorization_rule(arguments));
    }

    aaa_rules_t finish(const std::string& owner)
    {
        // try_emplace leaves alone an entry that the file has made, so these are defaults for the
        // owner and for everybody else.
        m_rules.users.try_emplace(owner, aaa_user_t{{m_roles[admin_role]}, AAA_MAX_PRIVILEGE});
        m_rules.users.try_emplace(any_user,
                                  aaa_user_t{{m_roles[operator_role]}, AAA_MIN_PRIVILEGE});
        return std::move(m_rules);
    }

private:
    aaa_role_t* define(const std::string& name, unsigned static_roles)
    {
        // The map shares ownership of the role, which keeps the returned pointer valid while the
        // reader lives.
        const auto role = m_roles[name] = std::make_shared<aaa_role_t>();
        role->static_roles = static_roles;
        role->write_files = static_roles == static_role::network_admin;
        return role.get();
    }

    bool read_role(words_t words)
    {
        const bool is_like = words.size() == 3 && words[1] == "like" &&
                             (words[2] == admin_role || words[2] == operator_role);
        if ((words.size() != 1 && !is_like) || m_roles.contains(words[0]))
            return false;
        // "like" copies the static roles, and define() derives the right to write files from them,
        // so a role like network-admin has it without a "write-files" line.
        m_role = define(words[0], is_like ? m_roles[words[2]]->static_roles : 0);
        return true;
    }

    bool read_role_detail(words_t words)
    {
        const std::string& keyword = words[0];
        const words_t arguments = words.subspan(1);
        if (auto rule = read_rule(words)) {
            m_role->rules.push_back(std::move(*rule));
            return true;
        }
        if (keyword == "vlans" || keyword == "vsans")
            return aaa_read_ids(arguments, keyword == "vlans" ? m_role->vlans : m_role->vsans);
        if (keyword == "vrfs") {
            // A list that is present but empty differs from no list at all, so it is created even
            // when no names follow. Repeated lines add to it.
            m_role->vrfs = m_role->vrfs.value_or(command_words_t());
            std::ranges::move(list_items(arguments), std::back_inserter(*m_role->vrfs));
            return true;
        }
        if (keyword == "interfaces")
            return aaa_read_interfaces(arguments, m_role->interfaces);
        if (keyword != "write-files" || !arguments.empty())
            return false;
        m_role->write_files = true;
        return true;
    }

    bool read_user(words_t words)
    {
        uint32_t level = 0;
        // The level is cut off before the roles are read. "user bob privilege 5" leaves just the
        // name and is refused below for want of a role.
        if (words.size() > 2 && words[words.size() - 2] == "privilege") {
            if (!read_number(words.back(), level) || level < AAA_MIN_PRIVILEGE ||
                level > AAA_MAX_PRIVILEGE)
                return false;
            words = words.first(words.size() - 2);
        }
        if (words.size() < 2)
            return false;

        aaa_user_t user;
        for (const std::string& name : words.subspan(1)) {
            // Roles are looked up among those read so far, so a role must be defined above the
            // users that have it.
            const auto role = m_roles.find(name);
            if (role == m_roles.end())
                return false;
            user.roles.push_back(role->second);
            if (role->second->static_roles == static_role::network_admin)
                user.privilege = AAA_MAX_PRIVILEGE;
        }
        // A stated level replaces the one that a network-admin role brought in the loop, even if
        // it is lower.
        if (level) {
            user.privilege = static_cast<int>(level);
            user.privilege_stated = true;
        }
        // A second line for the same user inserts nothing, which makes it an invalid statement.
        return m_rules.users.try_emplace(words[0], std::move(user)).second;
    }

    bool read_methods(words_t words)
    {
        for (const std::string& word : words) {
            if (word == "exec")
                m_rules.authorize_exec = true;
            else if (word == "config")
                m_rules.authorize_config = true;
            else if (word == "fallback")
                m_rules.fallback = true;
            else
                return false;
        }
        return !words.empty();
    }

    bool read_authorization_rule(words_t words)
    {
        auto rule = words.empty() ? std::nullopt : read_rule(words.subspan(1));
        if (rule)
            m_rules.authorization_rules.push_back({words[0], std::move(*rule)});
        return rule.has_value();
    }

    aaa_rules_t m_rules;
    std::map<std::string, std::shared_ptr<aaa_role_t>> m_roles;
    aaa_role_t* m_role = nullptr; // the one that the following lines describe
};

// Starts from the defaults of an empty file and takes the roles from the "*" entry, so that the
// owner alone keeps one while the file is faulty.
aaa_rules_t faulty_rules(const std::string& owner, std::string fault)
{
    aaa_rules_t rules = rules_reader_c().finish(owner);
    rules.users[any_user].roles.clear();
    rules.fault = std::move(fault);
    return rules;
}

// Differs whenever the file has been written, replaced or removed.
struct file_stamp_t {
    std::string path;
    int error = 0;
    ino_t inode = 0;
    off_t size = 0;
    time_t seconds = 0;
    long nanoseconds = 0;
    bool operator==(const file_stamp_t&) const = default;
};

file_stamp_t stamp_rules_file()
{
    std::string path = cli_host_path(AAA_RULES_FILE);
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        const int error = errno;
        return {std::move(path), error};
    }
    // The change time is used because, unlike the modification time, it cannot be set back with
    // utime().
    return {std::move(path),       0, status.st_ino, status.st_size, status.st_ctim.tv_sec,
            status.st_ctim.tv_nsec};
}

aaa_rules_t load_rules(const file_stamp_t& stamp)
{
    const std::string owner = aaa_user_name(cli_service_uid());
    // Other errors from stat() do not count as an empty file; they go on to the read, whose
    // failure gives the faulty rules.
    if (stamp.error == ENOENT)
        return aaa_parse_rules("", owner);
    const auto text = cli_read_file(stamp.path);
    return text ? aaa_parse_rules(*text, owner) : faulty_rules(owner, "cannot be read");
}

} // namespace

// Adds to the ids already there, and leaves an empty list rather than none when `words` is empty.
// After a failure the items before the bad one remain in `ids`.
bool aaa_read_ids(words_t words, std::optional<role_id_set_c>& ids)
{
    ids = ids.value_or(role_id_set_c());
    for (const std::string& item : list_items(words)) {
        role_id_set_c::run_t run{};
        if (!read_run(item, run))
            return false;
        ids->add(run.low, run.high);
    }
    return true;
}

bool aaa_read_interfaces(words_t words, std::optional<role_id_set_c>& ifindexes)
{
    ifindexes = ifindexes.value_or(role_id_set_c());
    return std::ranges::all_of(list_items(words), [&](const std::string& item) {
        return read_interface_run(item, *ifindexes);
    });
}

// Any rule or list of its own disqualifies a role, even one that is like network-admin.
bool aaa_role_t::is_admin() const
{
    return static_roles == static_role::network_admin && rules.empty() && !has_lists();
}

bool aaa_user_t::is_admin() const
{
    return std::ranges::any_of(roles, &aaa_role_t::is_admin);
}

const aaa_user_t& aaa_rules_t::user(std::string_view name) const
{
    const auto found = users.find(name);
    // at() throws without a "*" entry; finish() makes sure that parsed rules have one.
    return found != users.end() ? found->second : users.at(any_user);
}

// A name without an entry is replaced by the process's effective user, and "*" applies if that has
// none either.
const aaa_user_t& aaa_rules_t::session_user(std::string_view name) const
{
    return users.contains(name) ? user(name) : user(aaa_user_name(geteuid()));
}

aaa_rules_t aaa_parse_rules(std::string_view text, const std::string& owner)
{
    rules_reader_c reader;
    for (unsigned number = 1; !text.empty(); number++) {
        const std::string_view line = text.substr(0, text.find('\n'));
        // The last line may lack a newline, and removing one character more than the view holds
        // would be undefined.
        text.remove_prefix(std::min(line.size() + 1, text.size()));
        const command_words_t words = split_command_words(line);
        // Blank lines and comments are skipped but still counted, so the number in the fault is
        // the line's place in the file.
        if (!words.empty() && words[0][0] != '#' && !reader.read_statement(words))
            return faulty_rules(owner, "invalid statement in line " + std::to_string(number));
    }
    return reader.finish(owner);
}

std::shared_ptr<const aaa_rules_t> aaa_current_rules()
{
    static std::mutex mutex;
    static file_stamp_t loaded;
    static std::shared_ptr<const aaa_rules_t> rules;

    // The stamp is taken before the file is read. If the file changes in between, the older stamp
    // is kept and the next call loads again; the other order could keep outdated rules.
    file_stamp_t stamp = stamp_rules_file();
    const std::lock_guard lock(mutex);
    if (!rules || stamp != loaded) {
        rules = std::make_shared<const aaa_rules_t>(load_rules(stamp));
        loaded = std::move(stamp);
        if (!rules->fault.empty())
            cli_syslog(LOG_ERR, "%s: %s", AAA_RULES_FILE, rules->fault.c_str());
    }
    // Callers share ownership, so rules in use outlive a reload by another thread.
    return rules;
}
