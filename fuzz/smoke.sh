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
exec "$bin" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -artifact_prefix="$work/" "$work" "$@"
