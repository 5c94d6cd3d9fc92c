#!/bin/sh
# Usage: private_tmp.sh DIR COMMAND [ARG...]
# Runs COMMAND, a Wine program of the tests, with DIR, a folder of the build
# tree, as its /tmp, in a mount namespace of its own: Wine keeps its server's
# folder in /tmp whatever TMPDIR says, and so it goes with the build tree
# instead of outliving the test run. Every Wine program of a build tree's
# tests runs so, and they all meet in DIR. The rest of the file system stays
# as it is: a build tree that lies in /tmp is bound into DIR at its place.
# Root gets a mount namespace alone; any other user one inside a user
# namespace, where the system allows them. Where neither can be had, COMMAND
# runs as it is, and Wine's folder is left in /tmp.
set -u
if [ "$1" != --inside-namespace ]; then
	namespaces="--mount --propagation private"
	[ "$(id -u)" = 0 ] || namespaces="--user --map-root-user $namespaces"
	# Asked first, so that a refusal is told apart from the command's own failure.
	# shellcheck disable=SC2086
	if unshare $namespaces true 2>/dev/null; then
		# shellcheck disable=SC2086
		exec unshare $namespaces -- sh "$0" --inside-namespace "$@"
	fi
	shift
	exec "$@"
fi
shift
dir=$1
shift

case $dir in
/tmp/*)
	top=${dir#/tmp/}
	top=${top%%/*}
	mkdir -p "$dir/$top" && mount --bind "/tmp/$top" "$dir/$top" || exit 1
	;;
esac
mount --rbind "$dir" /tmp || exit 1
exec "$@"
