#!/usr/bin/env bash
# Copies the icons listed in gallery/assets/icons/SOURCES.tsv out of Debian's mkdocs-material
# package (its Material Design Icons SVGs, Apache-2.0) into gallery/assets/icons/, with the set's
# licence, and rewrites gallery/assets/icons.qrc. A line whose third column names an npm package
# of the same set (a newer release, for the outlined forms the Debian copy lacks) is taken from
# that package instead. The build needs none of this: the copies are committed. Run again after
# adding a line to SOURCES.tsv and its name to icon_names.h.
set -euo pipefail
cd "$(dirname "$0")/.."
icons=gallery/assets/icons
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download mkdocs-material >/dev/null 2>&1)
dpkg -x "$work"/mkdocs-material_*.deb "$work/root"
set_dir="$work/root/usr/share/mkdocs/themes/material/.icons/material"

# The folder of SVGs of an npm package of the set, fetched once.
npm_set_dir() {
  local folder="$work/npm/${1//[@\/]/_}"
  if [ ! -d "$folder" ]; then
    mkdir -p "$folder"
    (cd "$folder" && npm pack --silent "$1" >/dev/null && tar xzf ./*.tgz)
  fi
  echo "$folder/package/svg"
}

cp "$set_dir/LICENSE" "$icons/LICENSE"
cp /usr/share/common-licenses/Apache-2.0 "$icons/Apache-2.0.txt"
{
  echo '<!DOCTYPE RCC>'
  echo '<RCC version="1.0">'
  echo '  <qresource prefix="/delmora/icons">'
  grep -v '^#' "$icons/SOURCES.tsv" | while IFS=$'\t' read -r name source package; do
    from="$set_dir"
    [ -n "${package:-}" ] && from=$(npm_set_dir "$package")
    cp "$from/$source.svg" "$icons/$name.svg"
    echo "    <file alias=\"$name.svg\">icons/$name.svg</file>"
  done
  echo '  </qresource>'
  echo '</RCC>'
} > gallery/assets/icons.qrc
