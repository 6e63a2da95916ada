#!/bin/sh
# fuzz/smoke.sh BINARY SECONDS SEED_DIR...: a short fuzzing run from the seeds; a finding fails it.
bin=$1 seconds=$2
shift 2
if [ ! -x "$bin" ]; then
  echo "$bin is not built: ./run test builds the fuzz targets first" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fixed seed: the same mutations on every run, so a red test is one anyone can repeat; the campaign explores.
"$bin" -seed=1 -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -artifact_prefix="$work/" "$work" "$@"
status=$?
[ $status -ne 0 ] && ls "$work"/crash-* "$work"/timeout-* "$work"/oom-* 2>/dev/null | while read -r f; do
  echo "finding kept in build/fuzz/findings: $(basename "$f")" >&2
  mkdir -p build/fuzz/findings && cp "$f" build/fuzz/findings/
done
exit $status
