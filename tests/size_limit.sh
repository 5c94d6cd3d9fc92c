#!/bin/sh
# Usage: size_limit.sh LIMIT COMMAND [ARG...]
# Runs COMMAND with the size of every file that it and the programs it starts
# write capped at LIMIT bytes (or unlimited): a write that meets the cap fails
# there, on any file system, and under Wine as on Linux. The signal that such
# a write raises is ignored, so the write fails instead: the test program
# writes under the cap itself, and so does the Windows tool under Wine, where
# no Windows program can ask to ignore it. The Linux tool is started with the
# signal at its default again, as a user's shell leaves it.
set -u
limit=$1
shift
if ! command -v prlimit >/dev/null 2>&1; then
	NULLFORM_SIZE_LIMIT_MISSING="prlimit is not installed (Debian: util-linux)" exec "$@"
fi
trap '' XFSZ
exec prlimit --fsize="$limit" -- "$@"
