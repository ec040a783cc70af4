# Shared by scripts/play and scripts/test: install what is missing, then
# configure and build incrementally.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${LANEBEAT_BUILD_DIR:-$ROOT/build}"

ensure_packages() {
  local missing=()
  local pkg
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done < "$ROOT/scripts/packages.txt"
  if ((${#missing[@]} == 0)); then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
  wait_for_package_manager
  # Should another one start between the wait and apt's own lock, apt
  # waits for it too rather than stopping.
  local lock_wait=(-o "DPkg::Lock::Timeout=$PACKAGE_LOCK_TIMEOUT")
  "${sudo[@]}" apt-get "${lock_wait[@]}" update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock_wait[@]}" install -y --no-install-recommends "${missing[@]}"
}

# The locks apt and dpkg hold while they run. A fresh system often runs
# its own updates at first boot and keeps them for minutes.
PACKAGE_LOCKS=(${LANEBEAT_PACKAGE_LOCKS:-/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock})
PACKAGE_LOCK_TIMEOUT=3600

# Prints the first of PACKAGE_LOCKS that a process holds; false when none
# is held. Read from /proc/locks, which needs no root: a lock there names
# its file as major:minor:inode, the device numbers in two hex digits.
held_package_lock() {
  local file major minor inode
  for file in "${PACKAGE_LOCKS[@]}"; do
    [[ -e "$file" ]] || continue
    read -r major minor inode < <(stat -c '%Hd %Ld %i' "$file") || continue
    if grep -qE "(^| )$(printf '%02x:%02x:%s' "$major" "$minor" "$inode")( |$)" /proc/locks 2>/dev/null; then
      echo "$file"
      return 0
    fi
  done
  return 1
}

# Waits, saying so once, while another package manager holds its locks.
wait_for_package_manager() {
  local held
  held=$(held_package_lock) || return 0
  echo "Waiting for another package manager to finish (it holds $held) ..."
  local waited=0
  while held_package_lock >/dev/null; do
    sleep 2
    waited=$((waited + 2))
    if ((waited % 60 == 0)); then echo "Still waiting for the package manager's lock ($((waited / 60)) min)"; fi
  done
  echo "The package manager is free: going on."
}

configure_and_build() {
  if [[ ! -f "$BUILD_DIR/build.ninja" ]]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja "$@"
  elif (($# > 0)); then
    cmake "$BUILD_DIR" "$@"
  fi
  cmake --build "$BUILD_DIR"
}
