#!/usr/bin/env bash
# Usage: example.sh TOOL_DIR PAPER PART FILE...
# Types the commands of PART of PAPER into an interactive shell as a terminal
# delivers a paste that the shell does not bracket: as keystrokes, all queued
# at once. They go in twice, each time into a new shell, with a user's PATH
# (TOOL_DIR before it), a TMPDIR of their own and nothing else of this
# environment, in one folder that holds blank.sav and a file of the user's
# for each other file name that the commands mention. They may write there
# the FILEs that PART says they write, and change nothing else there, and
# leave nothing in TMPDIR. A command that reads the terminal takes the lines
# queued behind it, as an answer or to throw them away: the shell must run
# the line typed after the commands. A question that is never answered fails
# the run after two minutes. PAPER is README.md, where PART is a heading and
# the commands are the lines of its ```sh blocks, or a man page, where PART
# is a section and the commands are the lines after a $ prompt in its
# displays, as mandoc renders them, with those that go on after a backslash.
# A man page's displays are also pasted whole, as printed, prompts and all,
# into such a folder: that may change no more there than the commands.
#
# Every command must end with status 0, but one whose comment reads
# "# TOOL VERSION exits N". Where TOOL VERSION runs (a line that the run
# printed starts with "TOOL VERSION "), that command ends with N, and what
# PART shows of the output (README.md's ```text blocks, the other lines of the
# man page's displays) is printed as shown, blank lines aside.
# Elsewhere, another release of TOOL runs, whose status and words are its own:
# that command must only have run (a status below 126, which a shell gives a
# command it cannot find or start).
set -euo pipefail
tool_dir=$(cd "$1" && pwd) paper=$2 part=$3
shift 3
writes=("$@")

skip() {
	if [ -n "${NULLFORM_REQUIRE_CHECKS:-}" ]; then
		echo "$1, and NULLFORM_REQUIRE_CHECKS asks for every check" >&2
		exit 1
	fi
	echo "Skipped: $1"
	exit 0
}
command -v mdir >/dev/null || skip "mtools is not installed (Debian: mtools)"
[ -x /sbin/fsck.fat ] || skip "fsck.fat is not installed (Debian: dosfstools)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case $paper in
*.md)
	awk -v part="$part" -v commands="$work/commands" -v shown="$work/shown" '
		/^```/ { open = open == "" ? $0 : ""; next }
		open == "" && /^## / { in_part = $0 == part; next }
		in_part && open == "```sh" { print >commands }
		in_part && open == "```text" { print >shown }
	' "$paper"
	;;
*)
	command -v mandoc >/dev/null || skip "mandoc is not installed (Debian: mandoc)"
	# mandoc's Markdown gives each line of a display behind a tab. A command
	# goes on, with no prompt, on the lines after one that ends in a backslash.
	mandoc -T markdown "$paper" >"$work/page.md"
	awk -v part="# $part" -v commands="$work/commands" -v shown="$work/shown" -v pasted="$work/pasted" '
		/^# / { in_part = $0 == part; next }
		!in_part || !/^\t/ { next }
		{ print substr($0, 2) >pasted }
		/^\t\$ / { print substr($0, 4) >commands; going_on = /\\$/; next }
		going_on { print substr($0, 2) >commands; going_on = /\\$/; next }
		{ print substr($0, 2) >shown }
	' "$work/page.md"
	;;
esac
touch "$work/commands" "$work/shown"
if [ ! -s "$work/commands" ]; then
	echo "$paper: no commands in $part" >&2
	exit 1
fi
echo "The commands of $paper, $part:"
cat "$work/commands"

# The statuses that the comments give, by line.
declare -A said_release=() said_status=()
line=0
while IFS= read -r command; do
	line=$((line + 1))
	if [[ $command =~ "# "([^ ]+" "[0-9][0-9.]*)" exits "([0-9]+)$ ]]; then
		said_release[$line]=${BASH_REMATCH[1]}
		said_status[$line]=${BASH_REMATCH[2]}
	fi
done <"$work/commands"
command_at() { sed -n "$1p" "$work/commands"; }

# An interactive shell goes on after a command that it cannot parse, so the
# commands must parse before they are typed.
if ! bash -n "$work/commands"; then
	echo "$paper: the commands of $part do not parse" >&2
	exit 1
fi

# What is typed: two lines that set traps, by which each command adds its
# line to a file before it runs, and each command that fails its status and
# line to another; the commands; a line that says that the shell got to it;
# and exit.
{
	printf 'trap %q ERR\n' "echo \"\$? \$((LINENO - 2))\" >>$(printf %q "$work/statuses")"
	printf 'trap %q DEBUG\n' "echo \$((LINENO - 2)) >>$(printf %q "$work/ran")"
	cat "$work/commands"
	printf ': >%q\nexit\n' "$work/ended"
} >"$work/typed"

# Whether the run printed a line that starts with "TOOL VERSION ".
runs() {
	awk -v start="$1 " 'index($0, start) == 1 { found = 1 } END { exit !found }' "$work/printed"
}

# Types the file $2 into a new interactive shell in the folder $1. script(1)
# gives the shell a terminal, as a user's, and types what it reads into it;
# it ends each line that it shows with a carriage return too. The shell's
# history goes in a HOME of its own, out of the folder.
type_into() {
	(cd "$1" && exec env -i PATH="$tool_dir:/usr/local/bin:/usr/bin:/bin" HOME="$work/home" TMPDIR="$work/tmp" \
		timeout 120 script -q -e -c "bash --norc --noprofile -i" /dev/null) <"$2" >"$work/screen" 2>&1
}

# Fails the run, which $2 names, where the folder $1 holds more, less or
# other than the user's folder held at first, but for the FILEs, or where
# anything is left in TMPDIR, which is then emptied.
check_left() {
	local name excluded=()
	for name in "${writes[@]}"; do
		excluded+=(-x "$name")
	done
	if ! diff -r "${excluded[@]}" "$work/user" "$1" >"$work/diff"; then
		echo "$2 changed in its folder more than ${writes[*]}:" >&2
		cat "$work/diff" >&2
		failed=1
	fi
	if [ -n "$(ls -A "$work/tmp")" ]; then
		echo "$2 left in TMPDIR:" "$(ls -A "$work/tmp")" >&2
		failed=1
		rm -rf "$work/tmp"
		mkdir "$work/tmp"
	fi
}

# The user's folder: blank.sav, and a file of the user's for each other word
# of the commands that looks like a file's name, which the commands must
# leave as it is unless they say they write it. Each paste starts in a copy.
mkdir "$work/user" "$work/home" "$work/tmp"
"$tool_dir/nullform" "$work/user/blank.sav"
while read -r name; do
	[ -e "$work/user/$name" ] || echo "the user's own $name" >"$work/user/$name"
done < <(grep -o -E '[A-Za-z0-9_-]+\.[A-Za-z][A-Za-z0-9]*' "$work/commands" | sort -u)
(cd "$work/user" && echo "The folder that they are pasted in holds:" *)
cp -R "$work/user" "$work/pasted-in"
failed=0
for run in first second; do
	: >"$work/statuses"
	: >"$work/ran"
	rm -f "$work/ended"
	ended=0
	type_into "$work/pasted-in" "$work/typed" || ended=$?
	if [ "$ended" = 124 ]; then
		echo "the $run run asked a question, or hung: it did not end in two minutes" >&2
		failed=1
	elif [ ! -e "$work/ended" ]; then
		echo "the $run run never ran the line typed after the commands: a command read the lines typed" \
			"after it, or threw them away, or the shell ended first (status $ended)" >&2
		failed=1
	fi
	tr -d '\r' <"$work/screen" >"$work/printed"
	echo "== the $run run printed:"
	cat "$work/printed"
	check_left "$work/pasted-in" "the $run run"

	# Every command that failed has a status in a comment, and every command
	# with one ran: where the release that the comment names runs, with that
	# status, and the output shown is held; elsewhere, it only ran.
	declare -A seen=() ran=()
	while read -r status line; do
		seen[$line]=$status
	done <"$work/statuses"
	while read -r line; do
		ran[$line]=1
	done <"$work/ran"
	for line in "${!seen[@]}"; do
		if [ -z "${said_status[$line]:-}" ]; then
			echo "the $run run: \`$(command_at "$line")\` ended with status ${seen[$line]}" >&2
			failed=1
		fi
	done
	held=yes
	for line in "${!said_status[@]}"; do
		status=${seen[$line]:-0}
		if [ -z "${ran[$line]:-}" ]; then
			echo "the $run run: \`$(command_at "$line")\` never ran" >&2
			failed=1
			held=no
			continue
		fi
		if runs "${said_release[$line]}"; then
			[ "$status" != "${said_status[$line]}" ] || continue
		else
			held=no
			echo "another release than ${said_release[$line]} runs: its status and words are its own"
			[ "$status" -ge 126 ] || continue
		fi
		echo "the $run run: \`$(command_at "$line")\` ended with status $status" >&2
		failed=1
	done
	unset seen ran

	if [ "$held" = yes ] && [ -s "$work/shown" ]; then
		printed=$(sed '/^$/d' "$work/printed")
		shown=$(sed '/^$/d' "$work/shown")
		if [[ $'\n'$printed$'\n' != *$'\n'"$shown"$'\n'* ]]; then
			echo "the $run run did not print, as $paper shows it:" >&2
			cat "$work/shown" >&2
			failed=1
		fi
	fi
done

# A man page's displays pasted whole, as the page shows them, prompts and
# output too, into a copy of the user's folder. Their lines fail, as they
# should, but the shell takes a line that starts with > for a redirection.
if [ -s "$work/pasted" ]; then
	cp -R "$work/user" "$work/prompted"
	echo exit >>"$work/pasted"
	type_into "$work/prompted" "$work/pasted" || :
	echo "== pasted with its prompts and output, $part printed:"
	tr -d '\r' <"$work/screen"
	check_left "$work/prompted" "$paper: $part, pasted with its prompts and output,"
fi
exit $failed
