# Shared by scripts/setup and scripts/test.
set -euo pipefail
TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the packages of scripts/packages.txt that are missing; a no-op when all are there.
ensure_packages() {
  local wanted missing=()
  wanted=$(grep -v '^#' "$TOP/scripts/packages.txt" | tr -s ' \n' '\n' | grep -v '^$')
  for p in $wanted; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing ${#missing[@]} missing packages: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# build_project DIR TYPE [CMAKE ARGS...]: configures and builds the whole
# project. Of the configure step's report only the tool switches in effect are
# shown (name=value); its errors and warnings all.
build_project() {
  local dir=$1 type=$2
  shift 2
  cmake -S "$TOP" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" | sed -n 's/^-- \(g_[A-Za-z0-9]*=\)/\1/p'
  cmake --build "$dir" -j "$(nproc)"
}
