#!/bin/sh
# Usage: private_fs.sh DIR COMMAND [ARG...]
# Runs COMMAND, a full-disk test, in a mount namespace of its own with a file
# system of one 4 KiB page mounted at DIR, and tells it so by NULLFORM_FULL_FS.
# No other process sees the mount, and it goes away with the namespace's last
# process, however the test ends: two test runs never meet, and an interrupted
# one leaves nothing mounted. Root gets a mount namespace alone; any other user
# a user namespace around it, where the system allows them. Where neither can
# be had, COMMAND runs without the mount and learns why from
# NULLFORM_FULL_FS_MISSING.
set -u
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
	namespaces="--mount --propagation private"
	[ "$(id -u)" = 0 ] || namespaces="--user --map-root-user $namespaces"
	# Asked first, so that a refusal is told apart from the test's own failure.
	# shellcheck disable=SC2086
	if refused=$(unshare $namespaces true 2>&1); then
		exec unshare $namespaces -- sh "$0" --inside-namespace "$dir" "$@"
	fi
	NULLFORM_FULL_FS_MISSING="no mount namespace of the test's own (unshare $namespaces: ${refused:-not found})" \
		exec "$@"
fi

if refused=$(mount -t tmpfs -o size=4k,nr_inodes=16,mode=0777 nullform-full-fs "$dir" 2>&1); then
	export NULLFORM_FULL_FS="$dir"
else
	export NULLFORM_FULL_FS_MISSING="cannot mount a 4 KiB tmpfs at $dir (${refused:-mount not found})"
fi
exec "$@"
