#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for a while and reports, per target, the
# executions, the coverage it reached and what it found. Builds the fuzz preset first.
#
#   tools/fuzz/run.sh [-t SECONDS] [-j JOBS] [--coverage] [TARGET...]
#
# -t: seconds per target (default 30). -j: targets run side by side (default 1).
# --coverage: afterwards, the share of each parser's code edges the corpus reaches.
# New inputs a run finds go to build/fuzz/work/<target>/ (seeds: fuzz/corpus/<target>/);
# crashes, leaks and slow inputs to build/fuzz/findings/<target>/. Exits 1 on any finding.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=30 jobs=1 coverage=0 targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    -t) seconds="$2"; shift 2 ;;
    -j) jobs="$2"; shift 2 ;;
    --coverage) coverage=1; shift ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "run.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

declare -A parsers=(
  [LevelTableFuzz]="src/data/LevelTable.cpp"
  [SaveFileFuzz]="src/data/SaveFile.cpp src/data/PersistenceData.cpp"
  [ObjectLoaderFuzz]="src/platform/assets/ObjectLoader.cpp src/platform/core/FieldReader.cpp"
  [InputScriptFuzz]="src/platform/input/InputScript.cpp"
  [WavFuzz]="src/platform/audio/AudioClip.cpp"
  [FontFuzz]="src/platform/uikit/FontFace.cpp"
)
[ ${#targets[@]} -eq 0 ] && targets=(LevelTableFuzz SaveFileFuzz ObjectLoaderFuzz InputScriptFuzz WavFuzz FontFuzz)

tools/install-deps.sh fuzz
cmake --preset fuzz -DHITCH_WERROR=ON >/dev/null
cmake --build --preset fuzz -j "${HITCH_BUILD_JOBS:-4}" --target "${targets[@]}"

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" LP_NUM_THREADS=0
# intercept_tls_get_addr=0: see the note in CMakeLists.txt on the tracer crash at exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan-gl-driver.supp"
out=build/fuzz
run_one() {
  local t="$1"
  mkdir -p "$out/work/$t" "$out/findings/$t" "$out/logs"
  # -timeout=1: one input taking over a second is a finding, as is any leak.
  "$out/$t" "$out/work/$t" "fuzz/corpus/$t" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
    -max_len=131072 -print_final_stats=1 -artifact_prefix="$out/findings/$t/" >"$out/logs/$t.log" 2>&1 || true
}
export -f run_one
export out seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

status=0
printf '%-18s %12s %10s %8s %s\n' target executions "exec/s" findings "coverage (cov, ft)"
for t in "${targets[@]}"; do
  log="$out/logs/$t.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || true)
  found=$(find "$out/findings/$t" -type f | wc -l)
  printf '%-18s %12s %10s %8s %s\n' "$t" "${execs:-?}" "${rate:-?}" "$found" "${cov:-?}"
  if [ "$found" -gt 0 ] || [ -z "$execs" ]; then
    status=1
    find "$out/findings/$t" -type f | sed 's/^/    /'
    grep -m1 -A3 'ERROR: \|==ERROR\|deadly signal' "$log" | sed 's/^/    /' || true
  fi
done

if [ "$coverage" -eq 1 ]; then
  echo
  echo "parser coverage over the seeds and the inputs found (code edges reached):"
  for t in "${targets[@]}"; do
    "$out/$t" -runs=0 -print_coverage=1 "$out/work/$t" "fuzz/corpus/$t" >"$out/logs/$t.coverage" 2>&1 || true
    for f in ${parsers[$t]}; do
      # COVERED_FUNC: hits: H edges: E/T name file:line; UNCOVERED_FUNC lists the rest.
      grep -E "(UN)?COVERED_FUNC: .*$f:" "$out/logs/$t.coverage" | awk -v t="$t" -v f="$f" '
        /^COVERED_FUNC/ { split($5, e, "/"); hit += e[1]; all += e[2]; fn++ }
        /^UNCOVERED_FUNC/ { un++ }
        END { printf "  %-18s %-42s %5d/%-5d edges in %d functions; %d functions not reached\n", t, f, hit, all, fn, un }'
    done
  done
fi
exit $status
