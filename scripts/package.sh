#!/usr/bin/env bash
# Builds the Windows package build/package/tivar-VERSION-win32.zip: tivar.exe,
# the README, the example programs with their data files, the documentation
# as HTML (docs/, built by docs.sh) and the editor files (TextMate grammar,
# Notepad++ language). Prints the archive's path.
#   package.sh [--no-build]      --no-build: use build/win32 as it stands
# (TIVAR_EXE names another tivar.exe to pack)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
[[ ${1:-} == --no-build ]] || bash scripts/build.sh win32 >&2

version=$(sed -n 's/^#define TIVAR_VERSION_TEXT "\(.*\)"$/\1/p' resources/version.h)
name=tivar-$version-win32
stage=build/package/$name
rm -rf "$stage" "build/package/$name.zip"
mkdir -p "$stage/examples" "$stage/editor"
cp "${TIVAR_EXE:-build/win32/app/tivar.exe}" "$stage/tivar.exe"
cp README.md "$stage/README.md"
cp examples/*.v "$stage/examples/"
find examples -maxdepth 1 -name '*.txt' -exec cp {} "$stage/examples/" \;
python3 editor/make_editor_files.py "$stage/editor"
cp editor/README.md "$stage/editor/README.md"
bash scripts/docs.sh "$stage/docs" >/dev/null
(cd build/package && python3 -m zipfile -c "$name.zip" "$name")
echo "$root/build/package/$name.zip"
