#!/bin/sh
# Usage: private_fs.sh DIR WINESERVER COMMAND [ARG...]
# Runs COMMAND, a full-disk test, in a mount namespace of its own with a file
# system of one 4 KiB page mounted at DIR, and tells it so by NULLFORM_FULL_FS.
# No other process sees the mount, and it goes away with the namespace's last
# process, however the test ends: two test runs never meet, and an interrupted
# one leaves nothing mounted. Root gets a mount namespace alone; any other user
# a user namespace around it, where the system allows them. Where neither can
# be had, COMMAND runs without the mount and learns why from
# NULLFORM_FULL_FS_MISSING. WINESERVER is "-", or the Wine server of COMMAND's
# prefix when COMMAND runs under Wine: that server opens the files, so a new
# one is started inside the namespace, where it sees the mount.
set -u
inside=false
if [ "$1" = --inside-namespace ]; then
	inside=true
	shift
fi
dir=$1
wineserver=$2
shift 2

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
		exec unshare $namespaces -- sh "$0" --inside-namespace "$dir" "$wineserver" "$@"
	fi
	NULLFORM_FULL_FS_MISSING="no mount namespace of the test's own (unshare $namespaces: ${refused:-not found})" \
		exec "$@"
fi

if refused=$(mount -t tmpfs -o size=4k,nr_inodes=16,mode=0777 nullform-full-fs "$dir" 2>&1); then
	export NULLFORM_FULL_FS="$dir"
else
	export NULLFORM_FULL_FS_MISSING="cannot mount a 4 KiB tmpfs at $dir (${refused:-mount not found})"
fi
[ "$wineserver" = - ] && exec "$@"

# Wine finds the server of a prefix through a socket in a folder under /tmp:
# /tmp/.wine-UID upstream; in Debian's Wine, $TMPDIR/wine-XXXXXX, which the
# prefix names in its file wineserver. A tmpfs of the namespace's own over
# each hides the server outside, so Wine starts one here; the rest of /tmp,
# where the build tree may lie, stays as it is. TMPDIR is left alone: set to
# another folder, it made Debian's Wine 10 abort.
hide_server_folder() {
	[ -d "$1" ] || mkdir -m 0700 "$1" || exit 1
	if ! mount -t tmpfs -o mode=0700,size=1m nullform-wine-server "$1"; then
		echo "private_fs.sh: cannot mount a folder of the test's own for its Wine server at $1" >&2
		exit 1
	fi
}
hide_server_folder "/tmp/.wine-$(id -u)"
if [ -f "${WINEPREFIX:-}/wineserver" ]; then
	name=$(cat "$WINEPREFIX/wineserver")
	case $name in
	wine-* | .wine-*)
		case $name in */* | *..*) ;; *) hide_server_folder "${TMPDIR:-/tmp}/$name" ;; esac
		;;
	esac
fi
# The server is started cut off from the output, which it would hold open.
"$wineserver" </dev/null >/dev/null 2>&1
trap '"$wineserver" --kill </dev/null >/dev/null 2>&1' EXIT INT TERM
"$@"
status=$?
exit $status
