// The descriptors that libtecla watches while it reads call the shell's code, which must see the
// characters as the lines that run do (see character_classes.h): each callback runs with the
// shell's character classes.
#include "platform/editor/character_classes.h"

#include <libtecla.h>

#include <map>
#include <new>
#include <tuple>

// libtecla's own, under the name its archive gives it (see the build's dependencies).
extern "C" int tecla_gl_watch_fd(GetLine* editor, int fd, GlFdEvent event, GlFdEventFn* callback,
                                 void* data);

namespace {

struct watch_t {
    GlFdEventFn* callback;
    void* data;
};

using watch_key_t = std::tuple<GetLine*, int, GlFdEvent>;

std::map<watch_key_t, watch_t>& watches()
{
    static std::map<watch_key_t, watch_t> registered;
    return registered;
}

GlFdStatus call_with_shell_classes(GetLine* editor, void* registered, int fd, GlFdEvent event)
{
    // A copy: the callback may stop watching, and that forgets the registration.
    const watch_t watch = *static_cast<const watch_t*>(registered);
    const shell_classes_c classes;
    return watch.callback(editor, watch.data, fd, event);
}

} // namespace

int gl_watch_fd(GetLine* editor, int fd, GlFdEvent event, GlFdEventFn* callback, void* data)
{
    const watch_key_t key{editor, fd, event};
    if (!callback) {
        const int result = tecla_gl_watch_fd(editor, fd, event, nullptr, nullptr);
        watches().erase(key);
        return result;
    }
    try {
        watch_t& watch = watches()[key];
        watch = {callback, data};
        return tecla_gl_watch_fd(editor, fd, event, call_with_shell_classes, &watch);
    } catch (const std::bad_alloc&) {
        return 1;
    }
}
