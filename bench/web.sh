#!/usr/bin/env bash
# The web archive beside its peers, on the 100,000-game table lib.sh makes:
# - writing it (spdexweb, the folder's WEB/ removed before each run) beside Hugo building as
#   many pages from the same games (bench/hugo: one content file per game with the 24 fields
#   as front matter, written beforehand; a review page and a list page of all games as a
#   table; its caches ignored and a fresh output folder each run): wall time and peak memory;
# - the archive's size, and Hugo's output's, and the demo CD's archive: bytes, and bytes on a
#   CD, where every file takes whole 2 KiB sectors;
# - its start page in headless Chromium from file:// (web_browser.js) beside plain HTML tables
#   of the same games without any script: first rows shown (all 100,000 in one table), a sort
#   and one letter typed (every tenth game, 10,000 of them: see web_browser.js).
# Usage: web.sh <build folder>; WEB_RUNS sets the page loads per page (default 5), WRITES the
# archive writes (default 3), HUGO_WRITES Hugo's builds (default 1: one takes most of a minute).
# Prints lines: "write spdexweb|hugo SECONDS PEAK_MB", "size big|hugo|demo BYTES CD_BYTES GAMES",
# "first|sort|type archive|plain MS" (MS is "-" and a reason follows where a step failed),
# and "SKIPPED: why" for what cannot run here.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
project=$(dirname "$here")
# Both writers write to memory where it has room: the figure is then their own work, not this
# machine's shared disk's, and the 250,000 files come and go in seconds, not minutes.
if [ -w /dev/shm ] && [ "$(df -k --output=avail /dev/shm | tail -n 1)" -gt 4000000 ]; then
  export TMPDIR=/dev/shm
fi
source "$here/lib.sh" # build, work, table: the 100,000 games
runs=${WEB_RUNS:-5}
writes=${WRITES:-3}
hugo_writes=${HUGO_WRITES:-1}
spdexweb="$build/bin/spdexweb"
step() { echo "web.sh, after ${SECONDS} s: $*" >&2; } # what it is doing, for the one waiting

# The CD folder of 100,000 games: the tables, no screenshots, and the demo CD's other files
# where the build has laid them out.
cd="$work/cd"
mkdir -p "$cd/DATA"
mv "$work/spdex_d.cds" "$work/spdex_t.cds" "$cd/"
table="$cd/spdex_d.cds"
for file in spdexpic.bmp fonts; do
  [ ! -e "$build/cd/$file" ] || cp -r "$build/cd/$file" "$cd/"
done
games=$(sqlite3 "$table" 'SELECT count(*) FROM records')

# Runs a command with its output thrown away; prints its wall seconds and peak memory (MB).
timed() {
  local start end
  start=$(now_ns)
  /usr/bin/time -f '%M' -o "$work/peak" "$@" >/dev/null 2>"$work/stderr" || {
    echo "failed: $* ($(tail -n 3 "$work/stderr" | tr '\n' ' '))" >&2
    return 1
  }
  end=$(now_ns)
  awk -v ns=$((end - start)) -v kib="$(tail -n 1 "$work/peak")" 'BEGIN {printf "%.2f %.1f\n", ns / 1e9, kib / 1024}'
}
# Runs a write RUNS times; prints the median "SECONDS PEAK_MB" by seconds, or "- failed".
write_median() { # runs, command
  local lines=() line
  for _ in $(seq "$1"); do
    line=$("$2") || { echo "- failed"; return; }
    lines+=("$line")
  done
  printf '%s\n' "${lines[@]}" | sort -g | awk '{a[NR]=$0} END {print a[int((NR+1)/2)]}'
}
write_archive() { rm -rf "$cd/WEB"; timed "$spdexweb" "$cd"; }
build_hugo() {
  rm -rf "$work/public" "$work/hugo-cache"
  timed hugo --source "$work/hugo" --destination "$work/public" --cacheDir "$work/hugo-cache" --ignoreCache --quiet
}
sizes() { # folder: its bytes, and on a CD in 2 KiB sectors
  find "$1" -type f -printf '%s\n' | awk '{b += $1; s += int(($1 + 2047) / 2048)} END {printf "%d %d", b, s * 2048}'
}

# The peer's content: one file per game, the fields as JSON front matter as sqlite3 writes
# them; the same names Hugo would see from YAML, in lower case.
hugo_site() {
  local fields=(TITEL AUSGABE SEITE WERTUNG GRAFIK SOUND EINSTIEG KOMPLEXI STEUERUNG MULTIPLAY ANSPRUCH
    GENRE HERSTELLER TESTVER BETRIEBS SPRACHE MULTIPLAYT DDKARTE HARDWAREM HARDWAREE TESTER EXTRAS
    ZUSATZCD BILDNAME)
  local pairs="'title', TITEL" field
  for field in "${fields[@]:1}"; do pairs+=", '${field,,}', $field"; done
  cp -r "$here/hugo" "$work/hugo"
  mkdir -p "$work/hugo/content/spiele"
  echo '{"title": "Alle Testberichte"}' >"$work/hugo/content/_index.md"
  sqlite3 "$table" "SELECT printf('%06d', rowid) || char(9) || json_object($pairs) FROM records" |
    awk -F'\t' -v dir="$work/hugo/content/spiele" '{f = dir "/" $1 ".md"; print $2 > f; close(f)}'
}

# The browser's peers: the games as one plain table in title order, no script, with a search
# field for the typing; all of them, or every EVERY-th as stored (a sample across the alphabet).
plain_table() { # file, every
  local file=$1 every=$2
  local cells="" field
  local titles=(Titel Ausgabe Seite Wertung Grafik Sound Einstieg Komplexität Steuerung Multi-Player
    Anspruch Genre Hersteller Testversion Betriebssystem Sprache Multi-Player 3D-Karte
    "Hardware, Minimum" "Hardware, Empfehlung" Tester Extras Zusatz-CD Bildname)
  html() { echo "replace(replace(replace(coalesce($1, ''), '&', '&amp;'), '<', '&lt;'), '>', '&gt;')"; }
  for field in AUSGABE SEITE WERTUNG GRAFIK SOUND EINSTIEG KOMPLEXI STEUERUNG MULTIPLAY ANSPRUCH GENRE \
    HERSTELLER TESTVER BETRIEBS SPRACHE MULTIPLAYT DDKARTE HARDWAREM HARDWAREE TESTER EXTRAS ZUSATZCD BILDNAME; do
    cells+=" || '<td>' || $(html "$field")"
  done
  {
    echo '<!DOCTYPE html><html lang="de"><head><meta charset="utf-8"><title>Alle Spiele</title></head><body>'
    echo '<label>Titel beginnt mit <input id="suche" type="search"></label>'
    printf '<table id="spiele"><thead><tr>'
    printf '<th>%s</th>' "${titles[@]}"
    echo '</tr></thead><tbody>'
    sqlite3 "$table" "SELECT '<tr><td><a href=\"spiele/' || rowid || '.html\">' || $(html TITEL) || '</a>'$cells
      FROM records WHERE rowid % $every = 0 ORDER BY TITEL COLLATE NOCASE, rowid"
    echo '</tbody></table></body></html>'
  } >"$file"
}

# Writing the archive, beside Hugo.
if [ ! -x "$spdexweb" ]; then
  echo "SKIPPED: $spdexweb is not built"
else
  step "spdexweb writes 100,000 games ($writes writes)"
  echo "write spdexweb $(write_median "$writes" write_archive)"
  [ ! -d "$cd/WEB" ] || echo "size big $(sizes "$cd/WEB") $games"
  if [ "$hugo_writes" = 0 ]; then
    echo "SKIPPED: Hugo left out (HUGO_WRITES=0)"
  elif command -v hugo >/dev/null; then
    step "Hugo's content"
    hugo_site
    step "Hugo builds 100,000 pages ($hugo_writes builds)"
    echo "write hugo $(write_median "$hugo_writes" build_hugo)"
    echo "size hugo $(sizes "$work/public") $games"
    rm -rf "$work/public" "$work/hugo"
  else
    echo "SKIPPED: no hugo (make bench installs it)"
  fi

  # The demo CD's archive: its data files as the build laid them out, or as mkdemo writes them.
  step "spdexweb writes the demo CD's archive"
  mkdir -p "$work/demo"
  if [ -f "$build/cd/spdex_d.cds" ]; then
    for file in spdex_d.cds spdex_t.cds spdexpic.bmp DATA fonts; do
      [ ! -e "$build/cd/$file" ] || cp -r "$build/cd/$file" "$work/demo/"
    done
  else
    "$build/bin/mkdemo" "$work/demo" >/dev/null 2>&1
  fi
  if "$spdexweb" "$work/demo" >/dev/null 2>"$work/stderr"; then
    echo "size demo $(sizes "$work/demo/WEB") $(sqlite3 "$work/demo/spdex_d.cds" 'SELECT count(*) FROM records')"
  else
    echo "failed: spdexweb on the demo CD ($(tail -n 3 "$work/stderr" | tr '\n' ' '))" >&2
  fi
fi

# The start page in the browser, beside the plain table.
modules=$project/tests/web/node_modules
[ -d "$modules/playwright-core" ] || "$project/scripts/install-web-tests.sh" >&2 || true
chromium=${CHROMIUM:-/usr/bin/chromium}
if [ ! -f "$cd/WEB/index.html" ]; then
  echo "SKIPPED: no archive to open in the browser"
elif [ ! -d "$modules/playwright-core" ]; then
  echo "SKIPPED: no playwright-core in $modules (scripts/install-web-tests.sh installs it)"
elif [ ! -x "$chromium" ]; then
  echo "SKIPPED: no Chromium at $chromium (make bench installs Debian's chromium)"
else
  step "the plain tables"
  mkdir -p "$work/plain"
  plain_table "$work/plain/alle.html" 1
  plain_table "$work/plain/teil.html" $(( (games + 9999) / 10000 ))
  # The letters titles most often begin with, for the typing.
  letters=$(sqlite3 "$table" "SELECT lower(substr(TITEL, 1, 1)) AS c FROM records WHERE c GLOB '[a-z]'
    GROUP BY c ORDER BY count(*) DESC LIMIT 3" | tr -d '\n')
  cat "$cd/WEB/index.html" "$work"/plain/*.html >/dev/null
  step "Chromium, $runs page loads of each page"
  CHROMIUM=$chromium NODE_PATH=$modules node "$here/web_browser.js" "$runs" "$cd/WEB/index.html" \
    "$work/plain/alle.html" "$work/plain/teil.html" "$letters"
fi
step "done"
