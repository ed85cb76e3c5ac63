// What a command leaves behind when a signal ends the session in the middle of it.
//
// A command that copies a file may run a program for it, and keep files of its own meanwhile. A
// session that is hung up or told to end (SIGHUP, SIGTERM) first ends that program and removes
// those files, then goes the way it would have gone: it dies, or a handler of its own takes the
// signal (a shell at a terminal then ends once the command is over, which has failed if it needed
// the program). A signal that the session ignores changes nothing. A session that is killed
// outright cannot remove anything; the program, which dies with its parent, still ends.
#pragma once

#include <csignal>
#include <string>

#include <sys/types.h>

/// For its length, the ending signals are watched as above. Watches nest; the outermost one puts
/// back the handlers that it found.
class clic_ending_watch_c {
public:
    clic_ending_watch_c();
    ~clic_ending_watch_c();
    clic_ending_watch_c(const clic_ending_watch_c&) = delete;
    clic_ending_watch_c& operator=(const clic_ending_watch_c&) = delete;

    /// The program that the command now waits for; 0 for none. A program that is given after the
    /// session has been told to end is ended at once.
    void follow(pid_t program) const;
};

/// While it lives, the ending signals wait for it, in this thread.
class clic_ending_signals_held_c {
public:
    clic_ending_signals_held_c();
    ~clic_ending_signals_held_c();
    clic_ending_signals_held_c(const clic_ending_signals_held_c&) = delete;
    clic_ending_signals_held_c& operator=(const clic_ending_signals_held_c&) = delete;

private:
    sigset_t m_mask;
};

/// A file, by the host's path, that a session which ends during a watch removes, until it is
/// unmarked. Only a few can be marked at once; false when this one cannot be.
bool clic_mark_file_for_ending(const std::string& host_path);
void clic_unmark_file_for_ending(const std::string& host_path);

/// In a child about to run a program: the program takes the default course of the ending signals
/// that the session does not ignore, and ends when its parent does. False when the parent has
/// ended already.
bool clic_tie_to_parent(pid_t parent);
