#!/usr/bin/env bash
# Builds the Debian package and checks it, as continuous integration does:
#   tools/dev/package.sh
# Builds build/package/velmora_<version>_amd64.deb (the `package` preset: the release build without benchmarks),
# validates its desktop entry and AppStream metainfo, runs lintian (failing on an error), unpacks it into a scratch
# root with dpkg -x and runs the unpacked velmora-cli, which finds the name libraries under the root's
# usr/share/velmora.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash tools/dev/install-deps.sh
bash tools/dev/install-deps.sh lintian
source tools/dev/compiler-cache.sh
cmake --preset package
cmake --build --preset package
rm -f build/package/velmora_*.deb
cpack --preset package
debs=(build/package/velmora_*_amd64.deb)
deb="${debs[0]}"
echo "package: $deb ($(stat -c %s "$deb") bytes)"
dpkg-deb --field "$deb" Package Version Depends Installed-Size

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/velmora.desktop"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
lintian --fail-on error --info "$deb"

fail() {
    echo "package check failed: $*" >&2
    exit 1
}
cli="$root/usr/bin/velmora-cli"
for program in "$cli" "$root/usr/bin/velmora"; do
    file "$program" | grep -q ", stripped" || fail "$program is not stripped"
    ! ldd "$program" | grep -q "not found" || fail "$program misses a library"
done
zcat "$root/usr/share/man/man1/velmora-cli.1.gz" | grep -q '^\.TH VELMORA-CLI 1' || fail "no velmora-cli(1)"
[ -s "$root/usr/share/bash-completion/completions/velmora-cli" ] || fail "no bash completion"
version=$(dpkg-deb --field "$deb" Version)
[ "$("$cli" --version)" = "velmora-cli $version" ] || fail "--version does not say $version"
"$cli" number 17 | grep -q '"title":"第17数理"' || fail "number 17"
"$cli" lookup 林 | grep -q '"traditional":"林"' || fail "lookup 林"
printf '王 小明\n李\n' | "$cli" grids --batch --birth 2019-03-10 >"$root/batch.jsonl" && fail "a bad line must fail the batch"
[ "$(wc -l <"$root/batch.jsonl")" -eq 2 ] || fail "batch: one object per line"
# generate reads the name libraries that the package puts under usr/share/velmora.
"$cli" generate --surname 林 --birth 2019-05-05T05 --seed 7 --json | grep -q '"results":\["' ||
    fail "generate found no name library under $root/usr/share/velmora"
echo "package checks passed"
