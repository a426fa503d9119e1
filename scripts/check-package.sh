#!/usr/bin/env bash
# Builds the Debian package and checks it as an installer's system sees it: lintian, the
# desktop entry, the AppStream description, and the unpacked programs themselves (their
# version, vkd27ctl's help, a German import and report, and the desktop program starting
# offscreen in German).
set -euo pipefail
cd "$(dirname "$0")/.."

deb=$(scripts/package.sh | tail -n 1)
version=$(dpkg-deb -f "$deb" Version)
echo "Package: $deb ($version)"
dpkg-deb -f "$deb" Package Version Section Depends Recommends

echo "== lintian"
lintian --fail-on error "$deb"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg-deb -x "$deb" "$root"

echo "== desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/org.vkd27.config.desktop"
echo "== appstreamcli validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.vkd27.config.metainfo.xml"

fail() {
  echo "check-package: $*" >&2
  exit 1
}

echo "== files"
for file in usr/share/vkd27-config/Language.DEU usr/share/vkd27-config/Splash.png \
  usr/share/vkd27-config/QXConfig_VKD27.pdf usr/share/vkd27-config/QXConfig_VKD27_DEU.pdf \
  usr/share/icons/hicolor/scalable/apps/org.vkd27.config.svg \
  usr/share/icons/hicolor/48x48/apps/org.vkd27.config.png \
  usr/share/man/man1/vkd27-config.1.gz usr/share/man/man1/vkd27ctl.1.gz \
  usr/share/man/man1/vkd27-sim.1.gz usr/share/bash-completion/completions/vkd27ctl; do
  [[ -f $root/$file ]] || fail "$file is missing"
done
bash -n "$root/usr/share/bash-completion/completions/vkd27ctl"

echo "== file types"
mime=$scratch/mime
mkdir -p "$mime/packages"
cp "$root/usr/share/mime/packages/org.vkd27.config.xml" "$mime/packages/"
update-mime-database "$mime"
for type in application/x-vkd27-device application/x-vkd27-cards; do
  grep -q "^$type\$" "$mime/types" || fail "the file type $type is not known"
  icon=usr/share/icons/hicolor/scalable/mimetypes/${type//\//-}.svg
  [[ -f $root/$icon ]] || fail "$icon is missing"
done

echo "== manual pages"
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null || true)
  [[ -z $warnings ]] || fail "$(basename "$page"): $warnings"
done
ctlpage=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$root/usr/share/man/man1/vkd27ctl.1.gz" 2>/dev/null)
for section in SYNOPSIS EXAMPLES "EXIT STATUS" FILES "SEE ALSO"; do
  grep -q "^$section" <<<"$ctlpage" || fail "vkd27ctl.1 has no $section section"
done

echo "== programs"
export QT_QPA_PLATFORM=offscreen
bin=$root/usr/bin
echo "== hardening"
for program in vkd27-config vkd27ctl vkd27-sim; do
  # Whole outputs first: grep -q leaving a pipe early would fail the pipeline under pipefail.
  dynamic=$(readelf -W -d "$bin/$program")
  segments=$(readelf -W -l "$bin/$program")
  symbols=$(readelf -W --dyn-syms "$bin/$program")
  sections=$(readelf -W -S "$bin/$program")
  grep -Eq 'BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic" || fail "$program is not bound now"
  grep -q GNU_RELRO <<<"$segments" || fail "$program has no read-only relocations"
  grep -q __stack_chk_fail <<<"$symbols" || fail "$program has no stack protector"
  if grep -q '\.comment' <<<"$sections"; then fail "$program carries .comment"; fi
done
for program in vkd27-config vkd27ctl vkd27-sim; do
  out=$("$bin/$program" --version)
  echo "$out"
  [[ $out == "$program $version" ]] || fail "$program --version says '$out'"
done
# Taken whole first: grep -q stops reading at its match, and the rest of the help would then
# meet a closed pipe.
help=$("$bin/vkd27ctl" --help)
grep -q '^Commands:' <<<"$help" || fail "vkd27ctl --help lists no commands"

# vkd27ctl finds its language files in share/vkd27-config, not beside itself: a spreadsheet
# with German column heads is understood whole, and the report is written in German.
work=$scratch/work
mkdir -p "$work"
caption() {
  grep -a "^$1=" "$root/usr/share/vkd27-config/Language.DEU" | cut -d= -f2- | tr -d '\r'
}
{
  printf '%s;%s;%s;%s;%s\n' "$(caption Field_Query_NameListAddress)" \
    "$(caption Field_Query_NameListUserCode)" "$(caption Field_Query_NameListName)" \
    "$(caption Field_Query_NameListRouterID)" "$(caption Field_Query_NameListGatewayID)"
  printf '5;101;Meier;3;4\n'
} >"$work/rooms.csv"
"$bin/vkd27ctl" rooms import "$work/rooms.csv" -o "$work/site.ddx" ||
  fail "vkd27ctl rooms import refused a spreadsheet with German column heads"
rooms=$("$bin/vkd27ctl" show "$work/site.ddx" --json)
for value in '"RouterID": 3' '"GatewayID": 4' '"RoomAddr": 5'; do
  grep -q "$value" <<<"$rooms" || fail "the imported room table lacks $value"
done
"$bin/vkd27ctl" report "$work/site.ddx" -o "$work/site.pdf" --language DEU ||
  fail "vkd27ctl report --language DEU failed"
[[ -s $work/site.pdf ]] || fail "the German report is empty"

# A first start in a German session: the program finds its files beside nothing but
# share/vkd27-config, writes the user's settings in German and titles its window in German.
home=$scratch/home
mkdir -p "$home"
env -u LC_ALL -u LC_MESSAGES -u LC_NUMERIC -u LANGUAGE HOME="$home" \
  XDG_CONFIG_HOME="$home/.config" LANG=de_DE.UTF-8 \
  timeout 120 "$bin/vkd27-config" --screenshot "$scratch/window.png"
grep -q 'Language Language="DEU"' "$home/.config/vkd27-config/Config.xml" ||
  fail "the settings file does not name German"
grep -aq 'Unbenannt' "$scratch/window.png" || fail "the window title is not German"
echo "vkd27-config started in German: $(grep -ao 'VKD27-Config - [[:alpha:]]*' "$scratch/window.png")"
echo "Package checks passed."
