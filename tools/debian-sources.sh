# Sourced by the build scripts that build libraries from Debian's own source packages (the
# page's, tools/web/build-deps.sh, and Windows', tools/windows/build-deps.sh). With $deps,
# $suites and $packages set, it makes a private deb-src list under $deps/apt/, so that the
# system's apt set-up is neither read for sources nor changed, and defines:
#   fetch_sources      the packages not unpacked yet under $deps/src, fetched in one go (apt
#                      checks each against the signed release files)
#   source_dir NAME    the unpacked source folder of a package; its name carries the version
mkdir -p "$deps/apt/lists/partial" "$deps/apt/cache/archives/partial" "$deps/apt/sources.d" \
  "$deps/src"
: >"$deps/apt/empty.list"
cat >"$deps/apt/sources.d/debian-src.sources" <<EOS
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suites
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOS
apt_options=(
  -o "Dir::Etc::SourceList=$deps/apt/empty.list"
  -o "Dir::Etc::SourceParts=$deps/apt/sources.d"
  -o "Dir::State::Lists=$deps/apt/lists"
  -o "Dir::Cache=$deps/apt/cache"
  -o "Dir::State::status=/var/lib/dpkg/status"
)
# apt hands downloads to its _apt user, which cannot write into a root-owned build tree.
[[ $(id -u) -eq 0 ]] && apt_options+=(-o APT::Sandbox::User=root)

unpacked() { find "$deps/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

fetch_sources() {
  local missing=() p
  for p in "${packages[@]}"; do [[ -n $(unpacked "$p") ]] || missing+=("$p"); done
  [[ ${#missing[@]} -eq 0 ]] && return
  echo "  fetching the sources of ${missing[*]}"
  apt-get "${apt_options[@]}" -qq update >&2
  (cd "$deps/src" && apt-get "${apt_options[@]}" -qq source "${missing[@]}" >/dev/null)
}

source_dir() {
  local found
  found=$(unpacked "$1")
  [[ -n $found ]] || { echo "build-deps: no source folder for $1" >&2; exit 1; }
  echo "$found"
}
