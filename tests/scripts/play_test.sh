#!/usr/bin/env bash
# scripts/play's choice of window or headless, over a built harvelwind (HARVELWIND_APP): help and
# usage mistakes come before any word about the display, --seconds is kept with and without a
# display, and --screenshot with a display still opens the window for its seconds.
# Usage: tests/scripts/play_test.sh PATH-TO-HARVELWIND
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
export HARVELWIND_APP="$1"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/harvelwind-play-test-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Runs scripts/play with the rest of the arguments; its output and exit status land in $out and $status.
play() {
  local environment="$1"; shift
  status=0
  out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy $environment \
    timeout 120 "$root/scripts/play" "$@" 2>&1)" || status=$?
}

expect_in() {
  case "$out" in *"$1"*) ;; *) fail "$2: expected \"$1\" in:"$'\n'"$out" ;; esac
}

expect_not_in() {
  case "$out" in *"$1"*) fail "$2: did not expect \"$1\" in:"$'\n'"$out" ;; *) ;; esac
}

play "" --help
[ "$status" -eq 0 ] || fail "--help exits $status"
expect_in "--headless" "--help"
expect_not_in "no display" "--help"

play "" --bogus
[ "$status" -eq 2 ] || fail "--bogus exits $status, not 2"
expect_not_in "no display" "--bogus"

play "" --fresh --quiet --seconds 0.5
[ "$status" -eq 0 ] || fail "headless --seconds 0.5 exits $status"
expect_in "no display (neither DISPLAY nor WAYLAND_DISPLAY is set), playing headless" "without a display"
expect_in "-- played 0.5 s" "without a display, --seconds 0.5"

play "" --window --fresh --quiet --seconds 0.5
[ "$status" -eq 0 ] || fail "--window --seconds 0.5 without a display exits $status"
expect_in "-- played 0.5 s" "--window without a display keeps --seconds"

play "" --fresh --quiet --seconds 0.5 --screenshot "$scratch/headless.png"
[ "$status" -eq 0 ] || fail "--screenshot without a display exits $status"
[ -s "$scratch/headless.png" ] || fail "--screenshot without a display wrote no file:"$'\n'"$out"
expect_in "-- played 0.5 s" "--screenshot without a display keeps --seconds"

# A display as far as the script can tell, drawn by SDL's offscreen driver.
started=$SECONDS
play "DISPLAY=:harvelwind-test SDL_VIDEODRIVER=offscreen" --fresh --quiet --seconds 1 --screenshot "$scratch/window.png"
[ "$status" -eq 0 ] || fail "--screenshot with a display exits $status:"$'\n'"$out"
[ -s "$scratch/window.png" ] || fail "--screenshot with a display wrote no file:"$'\n'"$out"
expect_in "-- last frame saved to $scratch/window.png" "--screenshot with a display"
expect_not_in "playing headless" "--screenshot with a display"
[ $((SECONDS - started)) -lt 30 ] || fail "--seconds 1 with a display took $((SECONDS - started)) s"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "scripts/play: all cases passed"
