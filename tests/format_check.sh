#!/bin/sh
# Every C++ file of the repository follows the committed .clang-format; `./run format` mends one that drifts.
clang_format=$1
files=$(git ls-files '*.cpp' '*.hpp' 2>/dev/null) || files=$(find app game platform tools tests fuzz bench -name '*.[ch]pp')
# shellcheck disable=SC2086
if ! "$clang_format" --dry-run -Werror $files; then
  echo "these files drift from .clang-format: run ./run format" >&2
  exit 1
fi
