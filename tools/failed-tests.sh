#!/bin/sh
# failed-tests.sh STAMP BUILD_DIR...: for each build whose ctest run since STAMP had failures, the
# failed tests by name, each with what its output says of the failure (a GoogleTest failure's lines,
# up to the test's end) and the end of its output, so that the end of `make test` says what failed
# and why without a search through the side-by-side stages' output above it.
set -u
stamp=$1
shift
lines=${FAILED_TEST_LINES:-25}
for build in "$@"; do
  failed=$build/Testing/Temporary/LastTestsFailed.log
  log=$build/Testing/Temporary/LastTest.log
  [ -f "$failed" ] && [ -f "$log" ] && [ "$failed" -nt "$stamp" ] || continue
  # Each line of the failed list is NUMBER:NAME.
  cut -d: -f2- "$failed" | while IFS= read -r name; do
    echo "== $build: $name failed"
    awk -v name="$name" -v lines="$lines" '
      $0 ~ /^[0-9]+\/[0-9]+ Test: / { inside = (substr($0, index($0, "Test: ") + 6) == name); output = 0; next }
      inside && $0 == "Output:" { output = 1; getline; next }
      inside && output && $0 == "<end of output>" { inside = 0; next }
      inside && output { text[++count] = $0 }
      END {
        # Each GoogleTest failure, from its "file:line: Failure" to the end of its test, at most 30 lines.
        for (i = 1; i <= count; ++i) {
          if (text[i] !~ /: Failure$/) continue
          for (j = i; j <= count && j < i + 30; ++j) {
            print text[j]
            if (text[j] ~ /^\[  FAILED  \]/) break
          }
          i = j
        }
        print "-- the last " lines " lines of its output:"
        for (i = (count > lines ? count - lines + 1 : 1); i <= count; ++i) print text[i]
      }
    ' "$log"
  done
done
