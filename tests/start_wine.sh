#!/bin/sh
# Starts one Wine server, with Wine's services, for the whole test run, so no
# test pays for Wine's start. Both are cut off from CTest's output pipe, which
# they would otherwise hold open after the test that started them ended.
wineserver=$1
wine=$2
# The server starts in the prefix's folder, which wineboot fills below. Where
# the folder is missing, the server does not start, and the one that wineboot
# starts instead ends seconds after its last client: a test then starts one
# of its own, under that test's file size limit too, where it crashes.
mkdir -p "$WINEPREFIX"
# A server that is already running serves as well.
"$wineserver" --persistent=60 </dev/null >/dev/null 2>&1 || :
WINEDEBUG=-all exec "$wine" wineboot </dev/null >/dev/null 2>&1
