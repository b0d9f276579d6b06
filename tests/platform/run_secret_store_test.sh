#!/usr/bin/env bash
# Runs the real secure-store test of platform_tests (given as $1) inside a private D-Bus session
# with its own gnome-keyring, unlocked, in a throwaway home, so that no user's keyring is touched.
# A second argument names other live keyring tests (a gtest filter) of another test program.
set -uo pipefail
binary="$1"
filter="${2:-SecretServiceLiveTest.*}"

if ! command -v dbus-run-session >/dev/null 2>&1; then
  DOMINOES_SECRET_SERVICE_TEST=missing exec "$binary" --gtest_filter="$filter"
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/dominoes-keyring-XXXXXX")"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
export DOMINOES_SECRET_SERVICE_TEST=live

# --unlock reads the new login keyring's password from standard input and creates that keyring
# unlocked, so no prompt is ever needed; the daemon ends with the session bus.
dbus-run-session -- bash -c '
  printf "%s" "throwaway-keyring-password" | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
  exec "$0" --gtest_filter="$1"
' "$binary" "$filter"
