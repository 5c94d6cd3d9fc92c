#!/usr/bin/env bash
# Proves that the packages rebuild bit for bit from any builder: two clones of
# this checkout's last commit, at two different paths, build both package
# workflows with the same SOURCE_DATE_EPOCH, the second under another umask,
# time zone and locale, and every package, checksum file and binary must be
# byte-identical. Uncommitted changes take no part.
# Usage: tests/reproducible.sh [WORK_DIR]   (default: a temporary folder,
# removed afterwards, also when interrupted)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -gt 0 ]; then
	work=$1
else
	work=$(mktemp -d)
	trap 'rm -rf "$work"' EXIT
	trap 'exit 130' INT
	trap 'exit 143' TERM
fi
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}

clones=("$work/a/nullform" "$work/second-clone/src/nullform")
# umask, TZ and LC_ALL of each builder; the second is as unlike the first as
# can be had on any machine (a POSIX TZ string needs no time zone data).
builders=("022 UTC0 C" "077 CHAST-12:45 C.UTF-8")
for i in 0 1; do
	clone=${clones[i]}
	read -r mask zone locale <<<"${builders[i]}"
	rm -rf "$clone"
	mkdir -p "$(dirname "$clone")"
	git clone -q "$root" "$clone"
	(
		cd "$clone"
		umask "$mask"
		export TZ=$zone LC_ALL=$locale
		cmake --workflow --preset package >"$clone.log" 2>&1
		cmake --workflow --preset package-windows >>"$clone.log" 2>&1
	) || {
		echo "reproducible: building the packages in $clone failed:" >&2
		cat "$clone.log" >&2
		exit 1
	}
	echo "reproducible: built in $clone with umask $mask, TZ=$zone, LC_ALL=$locale"
done

files=(package/nullform package-windows/nullform.exe)
for built in "${clones[0]}"/build/package/*.{deb,tar.gz,sha256} "${clones[0]}"/build/package-windows/*.{zip,sha256}; do
	files+=("${built#"${clones[0]}"/build/}")
done

failed=0
for file in "${files[@]}"; do
	if cmp -s "${clones[0]}/build/$file" "${clones[1]}/build/$file"; then
		echo "reproducible: $file: identical, sha256 $(sha256sum <"${clones[0]}/build/$file" | cut -c1-16)..."
	else
		echo "reproducible: $file differs between ${clones[0]} and ${clones[1]}" >&2
		failed=1
	fi
done
exit $failed
