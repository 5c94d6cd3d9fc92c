# shellcheck shell=sh
# Sourced by the launchers that run a test in a mount namespace of its own,
# tests/private_fs.sh and tests/private_tmp.sh.
# in_own_namespace SCRIPT ARG... starts SCRIPT again inside a new mount
# namespace, with --inside-namespace before ARG..., and does not return.
# Root gets a mount namespace alone; any other user a user namespace around
# it, where the system allows them. Where neither can be had, it returns,
# and $refused says why.
in_own_namespace() {
	script=$1
	shift
	namespaces="--mount --propagation private"
	[ "$(id -u)" = 0 ] || namespaces="--user --map-root-user $namespaces"
	# Asked first, so that a refusal is told apart from the test's own failure.
	# shellcheck disable=SC2086
	if refused=$(unshare $namespaces true 2>&1); then
		# shellcheck disable=SC2086
		exec unshare $namespaces -- sh "$script" --inside-namespace "$@"
	fi
	refused="unshare $namespaces: ${refused:-not found}"
}
