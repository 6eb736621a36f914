#!/usr/bin/env bash
# The Windows program's --print-pdf of the sample, run under Wine, puts every printed word within
# 0.1 mm of where the Linux program puts it: both PDFs are read with poppler's `pdftotext -bbox`
# on the Linux side and compared word by word.
#   check_printpdf.sh WINE_RUN STATE_DIR QT_PREFIX WINDOWS_PROGRAM LINUX_PROGRAM DOCUMENT
set -euo pipefail
wine_run="$1" state="$2" qt="$3" winexe="$4" linuxexe="$5" doc="$6"
[ -x "$linuxexe" ] || { echo "the Linux program $linuxexe is missing: build it first (make test)"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$wine_run" --state "$state" --qt "$qt" "$winexe" --print-pdf "$work/windows.pdf" "$doc"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$linuxexe" --print-pdf "$work/linux.pdf" "$doc"

words() {  # page xMin yMin xMax yMax word, one line each
  pdftotext -bbox "$1" - | awk '
    /<page / { page++ }
    /<word / { match($0, /xMin="[^"]*"/); x0 = substr($0, RSTART + 6, RLENGTH - 7)
               match($0, /yMin="[^"]*"/); y0 = substr($0, RSTART + 6, RLENGTH - 7)
               match($0, /xMax="[^"]*"/); x1 = substr($0, RSTART + 6, RLENGTH - 7)
               match($0, /yMax="[^"]*"/); y1 = substr($0, RSTART + 6, RLENGTH - 7)
               w = $0; sub(/.*">/, "", w); sub(/<\/word>.*/, "", w)
               print page, x0, y0, x1, y1, w }'
}
words "$work/windows.pdf" > "$work/windows.txt"
words "$work/linux.pdf" > "$work/linux.txt"
n_win=$(wc -l < "$work/windows.txt") n_linux=$(wc -l < "$work/linux.txt")
echo "words: Windows $n_win, Linux $n_linux"
[ "$n_linux" -gt 20 ] || { echo "the Linux PDF has too few words"; exit 1; }
# 0.1 mm = 0.2835 pt
paste -d' ' "$work/linux.txt" "$work/windows.txt" | awk -v n_win="$n_win" -v n_linux="$n_linux" '
  { split($0, f, " "); }
  {
    # fields: page x0 y0 x1 y1 word (Linux), then the same for Windows; words have no blanks
    lp = $1; lw = $6; wp = $7; ww = $12
    if (lp != wp || lw != ww) { printf "word %d differs: Linux p%s \"%s\", Windows p%s \"%s\"\n", NR, lp, lw, wp, ww; bad++; next }
    d = 0
    for (i = 2; i <= 5; i++) { e = $(i) - $(i + 6); if (e < 0) e = -e; if (e > d) d = e }
    if (d > max) max = d
    if (d > 0.2835) { printf "\"%s\" on page %s is %.3f mm away\n", lw, lp, d * 25.4 / 72; bad++ }
  }
  END {
    if (n_win != n_linux) { print "the word counts differ"; bad++ }
    printf "largest distance %.4f mm over %d words\n", max * 25.4 / 72, NR
    exit bad > 0
  }'
