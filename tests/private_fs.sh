#!/bin/sh
# Usage: private_fs.sh DIR COMMAND [ARG...]
# Runs COMMAND, a full-disk test, in a mount namespace of its own with a file
# system of one 4 KiB page mounted at DIR, and tells it so by NULLFORM_FULL_FS.
# No other process sees the mount, and it goes away with the namespace's last
# process, however the test ends: two test runs never meet, and an interrupted
# one leaves nothing mounted. Where no namespace can be had (tests/namespace.sh),
# COMMAND runs without the mount and learns why from NULLFORM_FULL_FS_MISSING.
set -u
# shellcheck source=tests/namespace.sh
. "$(dirname "$0")/namespace.sh"
inside=false
if [ "$1" = --inside-namespace ]; then
	inside=true
	shift
fi
dir=$1
shift

# Listing the test cases needs no file system.
case " $* " in
*" --gtest_list_tests "*) exec "$@" ;;
esac

if ! $inside; then
	mkdir -p "$dir" || exit 1
	in_own_namespace "$0" "$dir" "$@"
	NULLFORM_FULL_FS_MISSING="no mount namespace of the test's own ($refused)" exec "$@"
fi

if refused=$(mount -t tmpfs -o size=4k,nr_inodes=16,mode=0777 nullform-full-fs "$dir" 2>&1); then
	export NULLFORM_FULL_FS="$dir"
else
	export NULLFORM_FULL_FS_MISSING="cannot mount a 4 KiB tmpfs at $dir (${refused:-mount not found})"
fi
exec "$@"
