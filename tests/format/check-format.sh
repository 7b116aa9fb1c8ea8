#!/usr/bin/env bash
# The C++ sources follow .clang-format: lists every file that clang-format
# would change and fails when there is one. Fix with
#   git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "${1:?usage: check-format.sh SOURCE_ROOT}"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
((${#files[@]} > 0)) || { echo "no C++ sources found under $PWD"; exit 1; }
bad=0
for f in "${files[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || { echo "not formatted: $f"; bad=1; }
done
((bad == 0)) && echo "${#files[@]} files follow .clang-format"
exit $bad
