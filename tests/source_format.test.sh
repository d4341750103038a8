#!/bin/bash
# Every C++ source and header of the tree is laid out as clang-format lays it (.clang-format at the
# top); `make format` mends the files this names.
set -u
cd "${VORLITH_SOURCE_DIR:?}" || exit 1
if ! command -v clang-format >/dev/null; then
    echo "clang-format is not installed: nothing checked"
    exit 77
fi
sources() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h'
    else
        find src tests tools bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0
    fi
}
if ! sources | xargs -0 clang-format --dry-run --Werror; then
    echo "the files above differ from their clang-format layout (make format mends them)"
    exit 1
fi
echo "every source file is laid out as clang-format lays it"
