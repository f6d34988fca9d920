#!/usr/bin/env bash
# Every figure of Spieldex beside its peer or floor, measured in this run, as one table:
# what was measured, Spieldex's figure, the peer's or floor's, their ratio, and the goal.
# Usage: report.sh <build folder>; RUNS sets the repetitions (default 11 for whole
# processes, 5 in-process).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-11}
reps=${REPS:-5}
source "$here/lib.sh"

rows=()
row() { rows+=("$1|$2|$3|$4|$5|$6"); } # figure, Spieldex, peer or floor, its value, unit, goal

# Google Benchmark medians from CSV: name,iterations,real_time,cpu_time,time_unit,...
gbench() {
  local program=$1
  shift
  SPIELDEX_BENCH_TABLE="$table" "$build/bin/$program" --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv "$@" 2>/dev/null
}
median_of() { printf '%s\n' "$1" | awk -F, -v name="\"$2/real_time_median\"" '$1 == name {printf "%.1f", $3}'; }
median_ms() {
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(now_ns)
    "$@" >/dev/null
    end=$(now_ns)
    times+=($(( (end - start) / 100000 )))
  done
  printf '%s\n' "${times[@]}" | median | awk '{printf "%.1f", $1 / 10}'
}
peak_mb() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1 | awk '{printf "%.1f", $1 / 1024}'; }

echo "Measuring; the machine's load before: $(cut -d' ' -f1-3 /proc/loadavg)" >&2

# Start-up, whole process, under Xvfb.
while read -r name ms kib; do
  declare "start_${name}_ms=$ms" "start_${name}_mb=$(awk -v k="$kib" 'BEGIN {printf "%.1f", k / 1024}')"
done < <(RUNS=$runs "$here/startup.sh" "$build")

# Loading 100,000 games, whole process, beside sqlite3.
load() { "$build/bin/load_once" "$table"; }
sqlite_query() { sqlite3 "$table" 'SELECT * FROM records ORDER BY TITEL'; }
load >/dev/null; sqlite_query >/dev/null
load_ms=$(median_ms load)
sqlite_ms=$(median_ms sqlite_query)
load_mb=$(peak_mb "$build/bin/load_once" "$table")
sqlite_mb=$(peak_mb sqlite3 "$table" 'SELECT * FROM records ORDER BY TITEL')

# The start from a CD in a 24x drive: on a throttled loop device, caches dropped.
coldstart_note=
coldstart_atspi_note=
while read -r line; do
  case $line in
    SKIPPED:*) coldstart_note="Cold start from the disc not measured: ${line#SKIPPED: }"; continue ;;
    NOTE:*) coldstart_atspi_note="Cold start: ${line#NOTE: }"; continue ;;
  esac
  read -r name ms bytes requests _ <<<"$line"
  declare "cold_${name}_ms=$ms" "cold_${name}_mb=$(awk -v b="$bytes" 'BEGIN {printf "%.1f", b / 1e6}')" \
    "cold_${name}_requests=$requests"
done < <("$here/coldstart.sh" "$build")
if [ -z "$coldstart_note" ]; then
  row "Cold start from a 24× CD to the first page (ms)" "$cold_cd_ms" "bare Qt window, Debian's Qt" "$cold_bare_ms" ms "≤ 1500, ≤ 0.25×"
  row "Cold start from a 24× CD, the CD before (ms)" "$cold_cd_ms" "the program on Debian's Qt" "$cold_debianqt_ms" ms ""
  row "Read from the CD at that start (MB)" "$cold_cd_mb" "bare Qt window, Debian's Qt" "$cold_bare_mb" MB "≤ 5 MB"
  row "Read from the CD, the CD before (MB)" "$cold_cd_mb" "the program on Debian's Qt" "$cold_debianqt_mb" MB ""
  row "Read requests to the CD at that start" "$cold_cd_requests" "bare Qt window, Debian's Qt" "$cold_bare_requests" "" ""
  if [ -n "${cold_cd_reader_ms:-}" ]; then
    row "Cold start, accessibility bus, no screen reader (ms)" "$cold_cd_bus_ms" "the CD's cold start above" "$cold_cd_ms" ms ""
    row "Cold start, a screen reader's desktop (ms)" "$cold_cd_reader_ms" "the CD's cold start above" "$cold_cd_ms" ms ""
    row "Read from the CD, a screen reader's desktop (MB)" "$cold_cd_reader_mb" "the CD's cold start above" "$cold_cd_mb" MB ""
  fi
fi
row "Warm start to the first page, demo CD (ms)" "$start_demo_ms" "bare Qt window, Debian's Qt" "$start_bare_ms" ms "≤ 0.8×"
row "Warm start, the program on Debian's Qt (ms)" "$start_debianqt_ms" "bare Qt window, Debian's Qt" "$start_bare_ms" ms ""
if [ -n "${start_demo_reader_ms:-}" ]; then
  row "Warm start, accessibility bus, no screen reader (ms)" "$start_demo_bus_ms" "the demo CD's start above" "$start_demo_ms" ms ""
  row "Warm start, a screen reader's desktop (ms)" "$start_demo_reader_ms" "the demo CD's start above" "$start_demo_ms" ms ""
  row "Peak memory, a screen reader's desktop (MB)" "$start_demo_reader_mb" "the demo CD's start above" "$start_demo_mb" MB ""
fi
floor=$(awk -v a="$start_bare_ms" -v b="$load_ms" 'BEGIN {printf "%.1f", a + b}')
row "Warm start to the first page, 100,000 games (ms)" "$start_big_ms" "bare window + load" "$floor" ms "≤ 1.2×"
row "Peak memory at the first page, demo CD (MB)" "$start_demo_mb" "bare Qt window, Debian's Qt" "$start_bare_mb" MB "≤ 1×"
row "Peak memory, the program on Debian's Qt (MB)" "$start_debianqt_mb" "bare Qt window, Debian's Qt" "$start_bare_mb" MB ""
row "Peak memory at the first page, 100,000 games (MB)" "$start_big_mb" "bare Qt window, Debian's Qt" "$start_bare_mb" MB ""
row "Load 100,000 games to the first in title order (ms)" "$load_ms" "sqlite3 ORDER BY TITEL" "$sqlite_ms" ms ""
row "Peak memory of that load (MB)" "$load_mb" "sqlite3 ORDER BY TITEL" "$sqlite_mb" MB ""

# Sorting the loaded table, in-process, beside a plain sort of as many 64-bit keys.
tables=$(gbench bench_tables --benchmark_filter='Resort|SortPlainKeys|LoadWithHugeValue')
plain=$(median_of "$tables" SortPlainKeys)
for sort in first_GENRE_TITEL repeated_GENRE_TITEL first_HERSTELLER repeated_HERSTELLER; do
  label=$(echo "$sort" | sed 's/_GENRE_TITEL/ by GENRE; TITEL/; s/_HERSTELLER/ by HERSTELLER/; s/^first/First sort/; s/^repeated/Repeated sort/')
  row "$label, 100,000 games (ms)" "$(median_of "$tables" "Resort/$sort")" "plain sort of 64-bit keys" "$plain" ms "≤ 50 ms"
done
plain_load=$(median_of "$tables" "LoadWithHugeValue/MB:0/column:0")
row "Load with a 16 MB text in a number column, refused (ms)" \
  "$(median_of "$tables" "LoadWithHugeValue/MB:16/column:2")" "the table without it" "$plain_load" ms ""

# The table view of 100,000 games and the page redraw, in-process (offscreen).
browsing=$(gbench bench_browsing)
for step in TableViewFirstOpened TableViewOpened TableViewPageDown TableViewToLastRow; do
  label=$(echo "$step" | sed 's/TableViewFirstOpened/Table view opened the first time/; s/TableViewOpened/Table view opened again/;
    s/TableViewPageDown/Table view, one page down/; s/TableViewToLastRow/Table view, to the last row/')
  name=$step
  [ "$step" != TableViewFirstOpened ] || name="$step/iterations:5" # a new window each time: five of them
  row "$label, 100,000 games (ms)" "$(median_of "$browsing" "$name")" "one frame at 60 Hz" 16.7 ms "≤ 1×"
done
row "Cursor move with the page redrawn, demo CD (µs)" "$(median_of "$browsing" CursorMoveWithRedraw)" \
  "libpng alone, same files" "$(median_of "$browsing" BareDecodeOfTheSameScreenshots)" µs "≤ 1.3×"

# TAB text, in-process, beside sqlite3's own export and import.
schema=$(sqlite3 "$table" '.schema records')
sqlite3 "$work/empty.db" "$schema"
sqlite_export() { printf '.mode tabs\n.once %s\nSELECT * FROM records;\n' "$work/sqlite.tab" | sqlite3 "$table"; }
sqlite_import() { cp "$work/empty.db" "$work/fresh.db"; printf '.mode tabs\n.import %s records\n' "$work/sqlite.tab" | sqlite3 "$work/fresh.db"; }
sqlite_export
tabtext=$(gbench bench_tabtext)
row "Export of 100,000 games as TAB text (ms)" "$(median_of "$tabtext" ExportGameTable)" "sqlite3 .mode tabs .once" \
  "$(RUNS=$reps median_ms sqlite_export)" ms ""
row "Import of 100,000 games from TAB text (ms)" "$(median_of "$tabtext" ImportGameTable)" "sqlite3 .import (with a copy)" \
  "$(RUNS=$reps median_ms sqlite_import)" ms ""

# The CD check, one run each.
cdcheck=$("$build/bin/bench_cdcheck" --benchmark_format=csv 2>/dev/null)
one() { printf '%s\n' "$cdcheck" | awk -F, -v name="\"$1" 'index($1, name) == 1 {printf "%.0f", $3; exit}'; }
row "CD check, 20,000 games and screenshots (ms)" "$(one 'BM_CheckCd/threads (0')" "sequential decode, same files" \
  "$(one BM_SequentialDecode)" ms ""

# Screenshots for the CD from an editor's pictures, beside the two peers, in one run.
shots=$("$here/screenshots.sh" "$build")
while read -r tool seconds bytes psnr ssim pictures; do
  declare "shot_${tool}_s=$seconds" "shot_${tool}_mb=$(awk -v b="$bytes" 'BEGIN {printf "%.2f", b / 1e6}')" \
    "shot_${tool}_psnr=$psnr" "shot_${tool}_ssim=$ssim" "shot_pictures=$pictures"
done <<<"$shots"
row "spdexbild, $shot_pictures pictures 640×480 to the CD's PNG (s)" "$shot_spdexbild_s" "ImageMagick convert" "$shot_ImageMagick_s" s "≤ 1×"
row "spdexbild, the whole way (s)" "$shot_spdexbild_s" "pngquant, quantising alone" "$shot_pngquant_s" s ""
row "spdexbild, bytes written (MB)" "$shot_spdexbild_mb" "pngquant" "$shot_pngquant_mb" MB "≤ 1×"
row "spdexbild, bytes written (MB)" "$shot_spdexbild_mb" "ImageMagick convert" "$shot_ImageMagick_mb" MB "≤ 1×"
row "spdexbild, PSNR to the true-colour picture (dB)" "$shot_spdexbild_psnr" "pngquant" "$shot_pngquant_psnr" dB "≥ 1×"
row "spdexbild, SSIM to the true-colour picture" "$shot_spdexbild_ssim" "pngquant" "$shot_pngquant_ssim" "" "≥ 1×"

# The web archive of 100,000 games: written beside Hugo, its start page in Chromium beside
# plain tables; sizes below the table.
web_notes=()
while read -r line; do
  case $line in SKIPPED:*) web_notes+=("Web archive, not measured: ${line#SKIPPED: }"); continue ;; esac
  read -r kind name value rest <<<"$line"
  case $kind in
    write)
      [ "$value" != - ] || rest="-"
      declare "web_write_${name}_s=$value" "web_write_${name}_mb=${rest%% *}"
      ;;
    size) declare "web_size_${name}=$value $rest" ;;
    first | sort | type)
      declare "web_${kind}_${name}=$value"
      [ "$value" != - ] || web_notes+=("Web archive, $kind, $name: $rest")
      ;;
  esac
done < <("$here/web.sh" "$build")
if [ -n "${web_write_spdexweb_s:-}" ]; then
  row "Web archive of 100,000 games written (s)" "$web_write_spdexweb_s" "Hugo, as many pages" "${web_write_hugo_s:--}" s "< 1×"
  row "Peak memory writing it (MB)" "$web_write_spdexweb_mb" "Hugo, as many pages" "${web_write_hugo_mb:--}" MB ""
fi
if [ -n "${web_first_archive:-}" ]; then
  row "Web archive in Chromium, first rows shown (ms)" "$web_first_archive" "plain table, 100,000 rows" "$web_first_plain" ms "≤ 1000 ms"
  row "Web archive, sorted by Wertung, shown (ms)" "$web_sort_archive" "plain JS sort, 10,000 rows" "$web_sort_plain" ms "≤ 100 ms"
  row "Web archive, one letter typed, rows narrowed (ms)" "$web_type_archive" "plain JS filter, 10,000 rows" "$web_type_plain" ms "≤ 50 ms"
fi

printf '\n%-58s %12s   %-30s %12s %8s  %s\n' "Figure" "Spieldex" "Peer or floor" "" "Ratio" "Goal"
for r in "${rows[@]}"; do
  IFS='|' read -r figure ours peer value unit goal <<<"$r"
  ratio=$(awk -v a="$ours" -v b="$value" 'BEGIN {if (a ~ /^[0-9.]+$/ && b ~ /^[0-9.]+$/ && b > 0) printf "%.2f×", a / b; else print "-"}')
  printf '%-58s %12s   %-30s %12s %8s  %s\n' "$figure" "$ours" "$peer" "$value" "$ratio" "$goal"
done
[ -z "$coldstart_note" ] || echo "$coldstart_note"
[ -z "$coldstart_atspi_note" ] || echo "$coldstart_atspi_note"

echo
echo "Screenshots: $shot_pictures true-colour 640 × 480 pictures made into 320 × 240 palette PNGs, all cores"
printf '%-44s %9s %12s %10s %8s\n' "Tool" "Time (s)" "Bytes (MB)" "PSNR (dB)" "SSIM"
printf '%-44s %9s %12s %10s %8s\n' "spdexbild (scales, quantises, writes)" "$shot_spdexbild_s" "$shot_spdexbild_mb" \
  "$shot_spdexbild_psnr" "$shot_spdexbild_ssim"
printf '%-44s %9s %12s %10s %8s\n' "pngquant 256 (on spdexbild's scaled pictures)" "$shot_pngquant_s" "$shot_pngquant_mb" \
  "$shot_pngquant_psnr" "$shot_pngquant_ssim"
printf '%-44s %9s %12s %10s %8s\n' "convert -resize 320x240 -colors 256 PNG8:" "$shot_ImageMagick_s" "$shot_ImageMagick_mb" \
  "$shot_ImageMagick_psnr" "$shot_ImageMagick_ssim"
echo "(quality against the true-colour 320 × 240 picture: spdexbild's scaling for spdexbild and pngquant,"
echo " ImageMagick's own -resize for ImageMagick)"

echo
echo "Web archive: bytes as files, and on a CD (each file in whole 2 KiB sectors)"
printf '%-44s %12s %12s %20s\n' "" "Bytes (MB)" "On a CD (MB)" "Per game (KB, CD)"
web_size() { # label, "bytes cd-bytes games"
  [ -n "$2" ] || return 0
  read -r bytes cd games <<<"$2"
  awk -v l="$1" -v b="$bytes" -v c="$cd" -v g="$games" \
    'BEGIN {printf "%-44s %12.1f %12.1f %20s\n", l, b / 1e6, c / 1e6, sprintf("%.1f / %.1f", b / g / 1e3, c / g / 1e3)}'
}
web_size "spdexweb, 100,000 games (WEB/)" "${web_size_big:-}"
web_size "Hugo, the same games (its output)" "${web_size_hugo:-}"
web_size "spdexweb, the demo CD (WEB/)" "${web_size_demo:-}"
for note in "${web_notes[@]}"; do echo "$note"; done
