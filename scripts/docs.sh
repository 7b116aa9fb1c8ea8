#!/usr/bin/env bash
# Builds the HTML site of the documentation from docs/ (the guide and the
# reference, docs/LANG/reference/, whose pages scripts/make_reference.py
# writes; the same pages in Russian and English, with a search box) into OUT
# (default build/docs) and prints its path. Needs only Python 3.
#   docs.sh [OUT]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/build/docs}
rm -rf "$out"
python3 "$root/scripts/make_docs_site.py" "$root/docs" "$out"
