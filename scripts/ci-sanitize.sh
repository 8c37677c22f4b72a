#!/usr/bin/env bash
# CI, after the normal test run: the tests of every reader of outside files built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan), then every fuzz target for a short fixed time. Any report or
# finding fails. MARLINEX_SANITIZE_ALL=1 builds and runs the whole test suite instead (too slow for CI on a
# clean clone: the windows' own tests add half again to the build and double the run).
set -euo pipefail
source "$(dirname "$0")/sanitizers.sh"

# The readers of outside files: settings files, Jet files and their converter, pictures and metafiles,
# workbooks, catalogue databases (the library, the book tree, the drawing page's queries), the basket, search.
reader_tests=(ostrel_settings_file_test jet_tools_test JetFiles_test Picture_test PictureCache_test
  MetafilePicture_test metafile_corpus_test SpreadsheetReader_test frmImportPrice_test data_access_test
  catalogue_queries_test library_tree_test book_tree_test drawing_page_test jet_metafile_page_test
  basket_store_test search_test)

# The fuzz targets: the folders of fuzz/ with seeds.
targets=()
for seeds in "$top"/fuzz/*/seeds; do targets+=("$(basename "$(dirname "$seeds")")"); done

if [ "${MARLINEX_SANITIZE_ALL:-}" = 1 ]; then
  sanitizer_build
  (cd "$asan_build" && ctest --output-on-failure -j"$(nproc)")
else
  sanitizer_build marlinex-jet marlinex-metafile "${reader_tests[@]}" \
    "${targets[@]/#/fuzz_}" $(printf 'fuzz_%s_replay ' "${targets[@]}")
  regex="^($(IFS='|'; echo "${reader_tests[*]}")|fuzz_.*_corpus)\$"
  (cd "$asan_build" && ctest --output-on-failure -j"$(nproc)" -R "$regex")
fi
# One fuzz target for each core at a time; any finding fails the run.
printf '%s\n' "${targets[@]}" |
  MARLINEX_FUZZ_PREBUILT=1 xargs -P "$(nproc)" -I{} "$top/scripts/fuzz.sh" {} "${MARLINEX_FUZZ_SECONDS:-30}"
