#!/bin/sh
# Runs a Windows program under Wine in the build's own quiet prefix.
# WINEPREFIX may be set by the caller; it defaults to a folder beside the program.
: "${WINEPREFIX:=$(dirname "$1")/wineprefix}"
export WINEPREFIX
export WINEDEBUG=-all
# No Mono or Gecko installer prompts: the programs need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ "$1" = wineboot ]; then
    wine "$@" || exit
    # A program that crashes must end with its exception code. Wine's debugger otherwise opens its
    # crash dialog and waits for a click that never comes on a build machine; without the dialog
    # it writes its backtrace and lets the process end.
    exec wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
fi
exec wine "$@"
