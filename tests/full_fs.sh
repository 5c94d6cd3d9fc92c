#!/bin/sh
# mount DIR: mounts a file system of one 4 KiB page at DIR, so the tests can
# fill it up for real, and tells them so with the file DIR.mounted (Wine
# reports the size of the drive, not of the mount); unmount DIR: takes both
# away again. Mounting needs root, or a user namespace of one's own:
#   unshare --map-root-user --mount ctest --test-dir build/dev
# Without either, the tests that need a full disk report themselves skipped.
set -u
action=$1
dir=$2

case $action in
mount)
	rm -f "$dir.mounted"
	mkdir -p "$dir"
	# What an interrupted run left mounted is replaced by a fresh, empty one.
	while mountpoint -q "$dir"; do
		umount "$dir" || exit 1
	done
	if [ "$(id -u)" != 0 ]; then
		echo "not root: no 4 KiB file system at $dir; the full-disk tests will be skipped" \
			"(run ctest under 'unshare --map-root-user --mount' to have them)"
		exit 0
	fi
	if mount -t tmpfs -o size=4k,nr_inodes=16,mode=0777 nullform-full-fs "$dir"; then
		: >"$dir.mounted"
	else
		echo "cannot mount a 4 KiB tmpfs at $dir; the full-disk tests will be skipped"
	fi
	exit 0
	;;
unmount)
	rm -f "$dir.mounted"
	while mountpoint -q "$dir"; do
		umount "$dir" || exit 1
	done
	rmdir "$dir" 2>/dev/null
	exit 0
	;;
esac
echo "usage: full_fs.sh mount|unmount DIR" >&2
exit 2
