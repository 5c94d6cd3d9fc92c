#!/usr/bin/env bash
# Proves that the Windows tests keep to their own Wine prefix: a Wine program
# of the user's, in the default prefix, outlives two Windows test runs from
# two build trees at once, and both runs pass.
# Usage: tests/wine_isolation.sh [BUILD_DIR...]; by default build/windows and
# build/windows-second, configured and built here when missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
trees=("$@")
[ ${#trees[@]} -gt 0 ] || trees=(build/windows build/windows-second)

for tree in "${trees[@]}"; do
	[ -f "$tree/CMakeCache.txt" ] || cmake --preset windows -B "$tree" >/dev/null
	cmake --build "$tree" >/dev/null
done

# The user's program, in the default Wine prefix: a HOME of its own keeps it
# away from the real user's. It waits for a key that never comes.
home=$(mktemp -d)
pids=()
# shellcheck disable=SC2317 # called by the trap on EXIT, which shellcheck does not follow
cleanup() {
	[ ${#pids[@]} -eq 0 ] || kill "${pids[@]}" 2>/dev/null || :
	exec 3>&-
	HOME=$home own_tmp wineserver --kill 2>/dev/null || :
	rm -rf "$home"
}
trap cleanup EXIT
# An interrupted proof proves nothing either way: it ends, cleans up and
# gives no verdict.
trap 'echo "wine isolation: interrupted" >&2; exit 130' INT
trap 'echo "wine isolation: stopped" >&2; exit 143' TERM
# Its Wine server's folder goes in that HOME too, in a /tmp of its own as the
# tests have theirs, so that nothing of the proof's outlives it.
own_tmp() { sh tests/private_tmp.sh "$home/tmp" "$@"; }
export HOME=$home WINEDEBUG=-all
unset WINEPREFIX TMPDIR
mkdir "$home/tmp"
own_tmp wine cmd /c exit >/dev/null 2>&1 # makes the prefix
mkfifo "$home/keys"
exec 3<>"$home/keys"
own_tmp wine cmd /c pause <"$home/keys" >/dev/null 2>&1 &
user_program=$!
pids+=("$user_program")
sleep 2
kill -0 "$user_program" # it must be running before there is anything to outlive

runs=()
for tree in "${trees[@]}"; do
	ctest --test-dir "$tree" --output-on-failure >"$tree/isolation-test.log" 2>&1 &
	runs+=($!)
	pids+=($!)
done
failed=0
for i in "${!runs[@]}"; do
	if wait "${runs[i]}"; then
		echo "wine isolation: ${trees[i]}: $(grep 'tests passed' "${trees[i]}/isolation-test.log")"
	else
		echo "wine isolation: the run in ${trees[i]} failed:" >&2
		cat "${trees[i]}/isolation-test.log" >&2
		failed=1
	fi
done

if kill -0 "$user_program" 2>/dev/null; then
	echo "wine isolation: the user's Wine program in the default prefix is still running"
else
	echo "wine isolation: the user's Wine program did not survive the test runs" >&2
	failed=1
fi
exit $failed
