#!/usr/bin/env bash
# Proves that the packages rebuild bit for bit: two clones of this checkout's
# last commit, at two different paths, build both package workflows with the
# same SOURCE_DATE_EPOCH, and every package, checksum file and binary must be
# byte-identical. Uncommitted changes take no part.
# Usage: tests/reproducible.sh [WORK_DIR]   (default: a new temporary folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$(mktemp -d)}
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}

clones=("$work/a/nullform" "$work/second-clone/src/nullform")
for clone in "${clones[@]}"; do
	rm -rf "$clone"
	mkdir -p "$(dirname "$clone")"
	git clone -q "$root" "$clone"
	(
		cd "$clone"
		cmake --workflow --preset package >"$clone.log" 2>&1
		cmake --workflow --preset package-windows >>"$clone.log" 2>&1
	) || {
		echo "reproducible: building the packages in $clone failed:" >&2
		cat "$clone.log" >&2
		exit 1
	}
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
