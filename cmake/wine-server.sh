#!/bin/sh
# `wine-server.sh start`: makes the build's Wine prefix (WINEPREFIX) and keeps one Wine server running
# for it through the test run; `wine-server.sh stop` ends it. Left to itself the server stops a few
# seconds after its last program, and a test's program that connects just as it stops fails with
# "wine client error: recvmsg: Connection reset by peer".
set -e
: "${WINEPREFIX:?set WINEPREFIX to the prefix the tests run in}"
export WINEPREFIX WINEDEBUG=-all
case "$1" in
start)
  mkdir -p "$WINEPREFIX"
  # A server left by a run that was cut short may be about to stop: start afresh.
  wineserver -k 2>/dev/null || true
  wineserver -w
  # The server and the programs wineboot starts outlive this script: their output goes to a file,
  # or the test runner would wait for them to close it.
  log="$WINEPREFIX/wine-server.log"
  wineserver -p >"$log" 2>&1 </dev/null
  "$(dirname "$0")/wine-run.sh" wineboot --init >>"$log" 2>&1 </dev/null || { cat "$log" >&2; exit 1; }
  ;;
stop)
  wineserver -k 2>/dev/null || true
  ;;
*)
  echo "usage: wine-server.sh start|stop" >&2
  exit 2
  ;;
esac
