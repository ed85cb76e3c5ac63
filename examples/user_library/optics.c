/* A user library for the command in optics.cli. Ports 1 to 48 have one lane; the ports above them
 * are uplinks with four lanes, more speeds and one more color. */

#include "qel/params.h"
#include "qel/user_library.h"

#include <stdlib.h>
#include <string.h>

enum { FIRST_UPLINK = 49, UPLINK_LANES = 4 };

/* Looks only at the first integer, so a later number such as a lane can't be taken for the port.
   Without any integer yet, the port counts as an ordinary one. */
static bool is_uplink(void* handle)
{
    /* The port is the command's first number. */
    const param_info_cpp_* block = cmd_rxhandle_params(handle);
    for (unsigned i = 0; i < block->arg_count; ++i)
        if (block->args[i]->type == QEL_ARG_INTEGER)
            return *(const int32_t*)block->args[i]->value >= FIRST_UPLINK;
    return false;
}

int optics_breakout_def_get(void* handle, const char* word, cmd_dyn_keyword_def_s* status)
{
    (void)word;
    status->available = is_uplink(handle);
    return 1;
}

/* Appends to the list and advances its count: 25 and 100 for an uplink, 25 and 10 for other ports. */
int optics_speed_def_get(void* handle, const char* word, cmd_dyn_enum_def_s* speeds)
{
    (void)word;
    speeds->values[speeds->count++] = 25;
    speeds->values[speeds->count++] = is_uplink(handle) ? 100 : 10;
    return 1;
}

/* Sets the upper limit only and leaves the lower one as it came. */
int optics_lane_range_get(void* handle, const char* word, cmd_integer_minmax_s* lanes)
{
    (void)word;
    lanes->max = is_uplink(handle) ? UPLINK_LANES : 1;
    return 1;
}

char* optics_lane_help_get(void* handle, const char* word)
{
    (void)word;
    return is_uplink(handle) ? strdup("Lane of the uplink") : NULL;
}

static const struct color {
    const char* name;
    const char* help;
    uint32_t rgb;
    bool uplink_only;
} colors[] = {
    {"green", "In service", 0x00ff00, false},
    {"grey", "Spare", 0x808080, false},
    {"blue", "Part of the fabric", 0x0000ff, true},
};
enum { COLOR_COUNT = sizeof colors / sizeof colors[0] };

/* A word fits when the color's name begins with it, so an empty word fits every color the port may
   have. */
static bool fits(const struct color* color, void* handle, const char* word)
{
    return strncmp(color->name, word, strlen(word)) == 0 &&
           (!color->uplink_only || is_uplink(handle));
}

cmd_userdef_match_s* optics_color_match(void* handle, const char* word, bool last_word)
{
    (void)last_word;
    /* The zeroed status serves as a counter of the colors that fit. "gree" leaves one, "gre"
       leaves green and grey, and "blue" leaves none on port 12. */
    cmd_userdef_match_s* match = calloc(1, sizeof *match);
    if (!match)
        return NULL;

    const struct color* found = NULL;
    for (const struct color* color = colors; color < colors + COLOR_COUNT; ++color)
        if (fits(color, handle, word)) {
            /* Holds the last color that fit, so it is used only when the count is exactly one. */
            found = color;
            ++match->status;
        }

    if (match->status == CMD_USERDEF_NO_MATCH) {
        match->error = strdup("% This port has no such color");
    } else if (match->status > CMD_USERDEF_MATCH) {
        /* More than one color fits, and the position is set to the end of the word, where further
           letters would decide. */
        match->error_position = (uint32_t)strlen(word);
    } else if ((match->value = malloc(sizeof found->rgb))) {
        /* The result gets its own copy of the color's value, separate from the static table. */
        memcpy(match->value, &found->rgb, sizeof found->rgb);
        match->kind = CMD_USERDEF_VALUE_AS_IS;
        match->length = sizeof found->rgb;
        match->text = strdup(found->name);
    } else {
        /* One color fit, but there was no memory for its value. */
        match->status = CMD_USERDEF_ERROR;
    }
    return match;
}

cmd_userdef_help_s* optics_color_help(void* handle, const char* word)
{
    cmd_userdef_help_s* list = NULL;
    for (const struct color* color = colors; color < colors + COLOR_COUNT; ++color) {
        cmd_userdef_help_s* entry = fits(color, handle, word) ? malloc(sizeof *entry) : NULL;
        if (entry) {
            *entry = (cmd_userdef_help_s){strdup(color->name), strdup(color->help), list};
            /* Each entry goes in front, so the list runs against the table: blue, grey, green for
               an uplink and an empty word. An entry that can't be allocated is left out, and NULL
               means that none was added. */
            list = entry;
        }
    }
    return list;
}
