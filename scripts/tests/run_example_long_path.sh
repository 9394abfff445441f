#!/usr/bin/env bash
# run-example from a checkout whose path is 120 characters long: a folder of
# that length with links to the checkout's examples and scripts runs the job
# of the riser with buoyancy modules (KAVRIN, LOSTEG and MURVAL's eigenvalue
# analysis) with the programs of the build, its files in a run folder inside
# the long path, where an absolute name of MURVAL's random-access file would
# pass its 80 characters.
#   run_example_long_path.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
long=$base/$(printf 'c%.0s' $(seq 1 $((120 - ${#base} - 1))))
mkdir "$long"
ln -s "$src/examples" "$long/examples"
ln -s "$src/scripts" "$long/scripts"
echo "checkout path (${#long} characters): $long"
status=0
out=$(TENDRA_USE_BUILT=1 TENDRA_BUILD_DIR="$build" TENDRA_RUN_DIR="$long/run" \
  TENDRA_EXAMPLE_JOBS=buoyancy_riser "$long/scripts/run-example" 2>&1) || status=$?
echo "$out"
if ((status != 0)); then
  echo "run-example failed with exit code $status from the long path" >&2
  exit 1
fi
for line in "LOSTEG: the static analysis is complete" "MURVAL (eigen): the run is complete."; do
  grep -qF "$line" <<< "$out" || { echo "missing: $line" >&2; exit 1; }
done
