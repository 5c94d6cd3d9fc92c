#!/usr/bin/env bash
# What it costs to make a blank 720 KB disk. Nullform writing its save file is
# judged against its floor, an empty program built by the same compiler and
# linked as the tool ships, measured in the same run; mkfs.fat and mformat
# creating a raw image, and /bin/true, are shown beside them for comparison
# and judge nothing. Instruction counts come from callgrind, which gives the
# same figure on a busy machine; peak memory from massif, which gives the same
# figure on every run; wall time from hyperfine. It measures the checkout it
# sits in, wherever it is started from.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
PATH=$PATH:/usr/sbin:/sbin

need() {
	command -v "$1" >/dev/null || { echo "bench: $1 is missing (Debian package: $2)" >&2; exit 2; }
}
need valgrind valgrind
need hyperfine hyperfine
need cmake cmake

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build() {
	"$@" >"$work/build.log" 2>&1 && return
	echo "bench: '$*' failed:" >&2
	cat "$work/build.log" >&2
	exit 1
}
build cmake -S "$root" --preset release
build cmake --build "$root/build/release"
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$root/build/release/CMakeCache.txt")
build cmake -S "$root/bench" -B "$work/floor" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$compiler"
build cmake --build "$work/floor"

# Each case starts from no output file: mkfs.fat -C and mformat -C insist.
names=("nullform" "empty program" "mkfs.fat -C" "mformat -C" "/bin/true")
judged=2
# Sets cmd to the command of case $1.
command_of() {
	case $1 in
	0) cmd=("$root/build/release/nullform" "$work/blank.sav") ;;
	1) cmd=("$work/floor/empty") ;;
	2) cmd=(mkfs.fat -C "$work/blank.img" 720) ;;
	3) cmd=(mformat -C -f 720 -i "$work/blank.img" ::) ;;
	4) cmd=(/bin/true) ;;
	esac
}
fresh() { rm -f "$work/blank.sav" "$work/blank.img"; }

instructions() {
	fresh
	valgrind --tool=callgrind --callgrind-out-file=/dev/null --error-exitcode=99 "$@" 2>&1 >/dev/null |
		sed -n 's/.*Collected : \([0-9]*\).*/\1/p' | grep .
}

# Peak memory in KiB, as massif counts it: the pages mapped at their peak
# (the program and its libraries, its heap and static data), with the stack at
# its peak, which that count does not see. Both are the same on every run; a
# resident set size is not, as it follows what the kernel happens to count of
# the shared C library's pages.
peak_memory() {
	local pages stack
	pages=$(massif mem_heap_B --pages-as-heap=yes "$@") || return 1
	stack=$(massif mem_stacks_B --stacks=yes "$@") || return 1
	echo $(((pages + stack) / 1024))
}
# The largest figure FIELD of massif's snapshots of a run with the options
# before the command.
massif() {
	local field=$1
	shift
	fresh
	valgrind --tool=massif --massif-out-file="$work/massif" "$@" >/dev/null 2>&1 || return 1
	sed -n "s/^$field=//p" "$work/massif" | sort -n | tail -n 1 | grep .
}

# Mean wall time in microseconds.
wall_time() {
	hyperfine --shell=none --warmup 20 --runs 300 --prepare "rm -f '$work/blank.sav' '$work/blank.img'" \
		--export-csv "$work/time.csv" "$(printf '%q ' "$@")" >/dev/null 2>&1 || return 1
	awk -F, 'NR == 2 { printf "%.0f", $2 * 1e6 }' "$work/time.csv"
}

# Names the command and the measurement that failed, and what it printed.
failed() {
	echo "bench: $2 of '$1' failed" >&2
	fresh
	"${cmd[@]}" >/dev/null 2>"$work/err" || echo "bench: '${cmd[*]}' exits with status $?: $(cat "$work/err")" >&2
	exit 1
}

declare -a instr mem wall cmd
for i in "${!names[@]}"; do
	command_of "$i"
	if [ "$i" -lt "$judged" ]; then
		instr[i]=$(instructions "${cmd[@]}") || failed "${names[i]}" "counting the instructions"
		mem[i]=$(peak_memory "${cmd[@]}") || failed "${names[i]}" "measuring the peak memory"
		wall[i]=$(wall_time "${cmd[@]}") || failed "${names[i]}" "timing"
	elif command -v "${cmd[0]}" >/dev/null; then
		# Another program's cost, or its failure, is shown and never judged.
		instr[i]=$(instructions "${cmd[@]}") || instr[i]=
		mem[i]=$(peak_memory "${cmd[@]}") || mem[i]=
		wall[i]=$(wall_time "${cmd[@]}") || wall[i]=
	fi
done

echo "| command | instructions | x empty program | wall time | peak memory |"
echo "|---|---:|---:|---:|---:|"
for i in "${!names[@]}"; do
	awk -v n="${names[i]}" -v c="${instr[i]:-}" -v f="${instr[1]}" -v w="${wall[i]:-}" -v m="${mem[i]:-}" \
		'function shown(v, form) { return v == "" ? "n/a" : sprintf(form, v) }
		BEGIN { printf "| %s | %s | %s | %s | %s |\n", n, shown(c, "%d"), c == "" ? "n/a" : sprintf("%.2f", c / f),
			shown(w, "%d us"), shown(m, "%d KiB") }'
done

# The targets are ratios to the floor of instruction counts and of peak
# memory, which are the same on every run of one tree, on a busy machine too;
# wall time is shown, never judged.
echo
echo "Targets for nullform:"
missed=0
target() {
	awk -v what="$1" -v a="$2" -v b="$3" -v max="$4" \
		'BEGIN { r = a / b; printf "  %-40s %.2f (at most %.2f): %s\n", what, r, max, r <= max ? "met" : "MISSED"
			exit r <= max ? 0 : 1 }' || missed=1
}
target "instructions / empty program" "${instr[0]}" "${instr[1]}" 1.5
target "peak memory / empty program" "${mem[0]}" "${mem[1]}" 1.1
if [ "$missed" != 0 ]; then
	echo "bench: a target was missed" >&2
	exit 1
fi
