#!/bin/sh
# Installs the build into a scratch prefix, as the package lays it out, and plays a script with
# the installed program: it must find its own content there, not the source tree's.
set -eu
BUILD=$1
SOURCE=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cmake --install "$BUILD" --prefix "$WORK/usr" >/dev/null
for file in bin/lumora-app share/applications/io.lumora.Lumora.desktop share/metainfo/io.lumora.Lumora.metainfo.xml \
            share/icons/hicolor/48x48/apps/io.lumora.Lumora.png share/lumora/content/settings.json \
            share/lumora/content/scenes/Abertura.json share/lumora/content/data/PixelFiguras.json \
            share/lumora/content/vocabulary/Livro_76.json; do
  [ -e "$WORK/usr/$file" ] || { echo "not installed: $file"; exit 1; }
done
"$WORK/usr/bin/lumora-app" play "$SOURCE/play/login-form.play" --out "$WORK/out" --data "$WORK/data" \
  --size 960x540 --verbose 2>"$WORK/log" || { cat "$WORK/log" "$WORK/out/report.txt"; exit 1; }
grep -q "content: $WORK/usr/share/lumora/content;" "$WORK/log" || { echo "did not use the installed content"; cat "$WORK/log"; exit 1; }
[ -s "$WORK/out/login.png" ] || { echo "no screenshot"; exit 1; }
echo "installed program played the script"
