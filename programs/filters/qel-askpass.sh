#!/bin/sh
# Answers ssh's questions for `qel -S`: the password comes from the descriptor that
# QEL_PASSWORD_FILE names, any other answer from the terminal.
case $1 in
*[Pp]assword*) exec cat "${QEL_PASSWORD_FILE:?}" ;;
esac
printf '%s' "$1" >/dev/tty && read -r answer </dev/tty && printf '%s\n' "$answer"
