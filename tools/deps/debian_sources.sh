# Fetches Debian bookworm source packages through a private apt configuration (deb-src lines
# only, lists under the cache): the system's own apt lists stay untouched. Sourced by the
# dependency scripts in tools/deps/, which call:
#   debian_sources_init CACHE_ROOT      refreshes the private lists (once per hour at most)
#   debian_source_versions PKG...       prints "PKG=VERSION" lines, the version apt-get source takes
#   debian_source_listed PKG            prints every version the lists name, newest first
#   debian_source_download PKG=VERSION  downloads that version's source files into the current folder
#   debian_source_fetch PKG...          unpacks the sources (Debian patches applied) into the current folder
debian_sources_init() {
  _ds_dir="$1/apt-src"
  mkdir -p "$_ds_dir/lists/partial" "$_ds_dir/cache/archives/partial"
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  cat >"$_ds_dir/sources.list" <<LIST
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
LIST
  _ds_opts=(-o "Dir::Etc::SourceList=$_ds_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$_ds_dir/lists" -o "Dir::Cache=$_ds_dir/cache" -o APT::Sandbox::User=root)
  # Several scripts may share the lists; apt refuses a second update rather than waiting.
  (
    flock -w 600 9
    if [ -z "$(find "$_ds_dir/lists" -maxdepth 1 -name '*Sources*' -mmin -60 2>/dev/null)" ]; then
      apt-get "${_ds_opts[@]}" -qq update >&2
    fi
  ) 9>"$_ds_dir/lock"
}

debian_source_listed() {
  apt-cache "${_ds_opts[@]}" showsrc "$1" | awk '/^Version:/ {print $2}' | sort -Vr
}

debian_source_download() {
  apt-get "${_ds_opts[@]}" -qq --download-only source "$1" >&2
}

debian_source_versions() {
  local p v
  for p in "$@"; do
    v="$(debian_source_listed "$p" | sed -n 1p)"
    if [ -z "$v" ]; then echo "deps: no source package $p in bookworm" >&2; return 1; fi
    echo "$p=$v"
  done
}

debian_source_fetch() {
  apt-get "${_ds_opts[@]}" -qq source "$@" >&2
}
