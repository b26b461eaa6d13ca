# Shared by the project's shell scripts (sourced, never run): checks for the commands a script needs
# and installs Debian packages, always saying what is missing or installed in one line.

# need WHO COMMAND PACKAGE [HOW]: stops the script with one line naming the Debian package that gives
# COMMAND when it is not on PATH. HOW says which of the project's scripts installs it.
need() {
  local who=$1 command=$2 package=$3 how=${4:-}
  command -v "$command" >/dev/null 2>&1 && return 0
  echo "$who: $command is missing: install Debian's $package${how:+ ($how installs it)}" >&2
  exit 1
}

# missing_packages PACKAGE...: prints the Debian packages of the list that are not installed.
missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

# apt_install WHO PACKAGE...: installs the packages of the list that are missing, as root or through
# sudo, with one line naming them first; quiet and quick when all are there.
apt_install() {
  local who=$1
  shift
  if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "$who: installs Debian packages, but this system has no apt-get or dpkg-query (build on Debian 12)" >&2
    exit 1
  fi
  local missing
  mapfile -t missing < <(missing_packages "$@")
  ((${#missing[@]})) || return 0
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "$who: need root or sudo to install Debian's ${missing[*]}" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "$who: installing Debian's ${missing[*]}"
  # sudo drops the environment, so the frontend goes on the command line itself.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" \
    >/dev/null || {
    echo "$who: apt-get could not install ${missing[*]}" >&2
    exit 1
  }
}
