/*
 * Answers authorization questions from the rules in force, fetched anew on each call so that an
 * edited file takes effect without a restart. A file with a fault yields AAA_AUTHOR_ERROR before
 * any rule is looked at.
 */
#include "platform/aaa/authorization.h"

#include "platform/aaa/aaa_rules.h"

int aaa_cmd_author_config_update(aaa_author_config_t& config)
{
    // Cleared first, so that a caller who gets an error holds an empty list and not the methods of
    // an earlier call.
    config = {};
    const auto rules = aaa_current_rules();
    if (!rules->fault.empty())
        return AAA_AUTHOR_ERROR;
    if (rules->authorize_config)
        config.methods[config.count++] = AAA_AUTHOR_CONFIG_COMMAND;
    if (rules->authorize_exec)
        config.methods[config.count++] = AAA_AUTHOR_EXEC_COMMAND;
    // The fallback code is added only when some kind is switched on. With config, exec and
    // fallback all set the list is 3, 7, 4; with none of the kinds it stays empty.
    if (config.count > 0)
        config.methods[config.count++] =
            rules->fallback ? AAA_AUTHOR_METHOD_FALLBACK : AAA_AUTHOR_METHOD_NO_FALLBACK;
    return 0;
}

int aaa_cmd_authorize(std::string_view user, std::string_view line, author_type_ type)
{
    const auto rules = aaa_current_rules();
    if (!rules->fault.empty())
        return AAA_AUTHOR_ERROR;
    // Whatever is not a config command is judged by the exec switch.
    if (!(type == AAA_AUTHOR_CONFIG_COMMAND ? rules->authorize_config : rules->authorize_exec))
        return AAA_AUTHOR_USE_LOCAL_ROLES;

    const command_path_t command{split_command_words(line)};
    // The first rule that covers the command decides, so an earlier "*" rule wins over a later one
    // that names the user. A rule that the command merely leads to is passed over.
    for (const auto& [name, rule] : rules->authorization_rules)
        if ((name == user || name == "*") &&
            rule.pattern.relate(command) == command_pattern_c::covers)
            return rule.permit ? AAA_AUTHOR_PASS : AAA_AUTHOR_DENIED;
    return rules->users.contains(user) ? AAA_AUTHOR_USE_LOCAL_ROLES : AAA_AUTHOR_UNKNOWN_USER;
}

const char* aaa_qel_author_error_to_str(int answer)
{
    switch (answer) {
    case AAA_AUTHOR_PASS:
    case AAA_AUTHOR_PASS_REPLACE:
        return "authorized";
    case AAA_AUTHOR_DENIED:
        return "denied by an authorization rule";
    case AAA_AUTHOR_ERROR:
        return "the AAA rules file is faulty";
    case AAA_AUTHOR_IGNORE_ROLES:
        return "not authorized, roles ignored";
    case AAA_AUTHOR_USE_LOCAL_ROLES:
    case AAA_AUTHOR_UNKNOWN_USER:
        return "left to the local roles";
    default:
        return "unknown answer";
    }
}

int aaa_user_privilege(std::string_view user)
{
    return aaa_current_rules()->session_user(user).privilege;
}

int aaa_user_session_privilege(std::string_view user)
{
    const aaa_user_t& rules = aaa_current_rules()->session_user(user);
    return rules.privilege_stated ? rules.privilege : AAA_MAX_PRIVILEGE;
}
