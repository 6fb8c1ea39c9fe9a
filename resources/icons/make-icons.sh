#!/usr/bin/env bash
# Draws the bundled tool-bar and program icons (used when the desktop's icon
# theme has none). Each picture is drawn on a 96x96 canvas and scaled down to
# 16 and 24 pixels (the program icon to 16, 24, 32 and 48). Needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp --suffix=.png)
trap 'rm -f "$tmp"' EXIT

# Pages are cream with a blue edge and blue lines: an enabled button shows
# colour, and Qt's grey drawing of a disabled one is told apart at a glance.
PAGE=(-fill '#fff1c4' -stroke '#204a87' -strokewidth 5 -draw 'polygon 18,6 60,6 78,24 78,90 18,90'
      -fill '#f5c96b' -draw 'polygon 60,6 60,24 78,24')
LINES=(-stroke '#3465a4' -strokewidth 5 -draw 'line 28,36 68,36' -draw 'line 28,48 68,48'
       -draw 'line 28,60 68,60' -draw 'line 28,72 56,72')
HEAD=(-stroke '#3465a4' -strokewidth 5 -draw 'line 28,20 52,20' -draw 'line 28,30 52,30')

draw() {  # name sizes... -- drawing options...
    local name=$1; shift
    local sizes=()
    while [[ $1 != -- ]]; do sizes+=("$1"); shift; done
    shift
    convert -size 96x96 xc:none "$@" "$tmp"
    for s in "${sizes[@]}"; do
        convert "$tmp" -filter Lanczos -resize "${s}x${s}" "$name-$s.png"
    done
}

# new data file: a page with a yellow star
draw new 16 24 -- "${PAGE[@]}" "${LINES[@]}" \
    -fill '#f5c211' -stroke '#b58900' -strokewidth 3 \
    -draw 'polygon 24,2 30,16 45,16 33,25 38,40 24,31 10,40 15,25 3,16 18,16'
# close: a page with a red cross
draw close 16 24 -- "${PAGE[@]}" "${LINES[@]}" \
    -fill '#e01b24' -stroke '#a51d2d' -strokewidth 3 -draw 'circle 66,70 66,46' \
    -stroke white -strokewidth 8 -draw 'line 57,61 75,79' -draw 'line 75,61 57,79'
# save: a floppy disk
draw save 16 24 -- -fill '#3465a4' -stroke '#204a87' -strokewidth 4 -draw 'roundrectangle 8,8 88,88 8,8' \
    -fill '#fff1c4' -stroke none -draw 'rectangle 22,12 74,44' \
    -stroke '#3465a4' -strokewidth 3 -draw 'line 28,22 68,22' -draw 'line 28,32 68,32' \
    -fill '#f5c96b' -stroke '#204a87' -strokewidth 3 -draw 'rectangle 28,58 68,88' \
    -fill '#3465a4' -stroke none -draw 'rectangle 36,64 46,82'
# data entry: a table with a pencil
draw dataentry 16 24 -- -fill '#fff1c4' -stroke '#204a87' -strokewidth 5 -draw 'rectangle 6,12 86,84' \
    -fill '#3465a4' -draw 'rectangle 6,12 86,28' \
    -stroke '#3465a4' -strokewidth 4 -draw 'line 6,46 86,46' -draw 'line 6,64 86,64' \
    -draw 'line 34,28 34,84' -draw 'line 60,28 60,84' \
    -fill '#f57900' -stroke '#ce5c00' -strokewidth 3 -draw 'polygon 56,90 62,72 86,48 94,56 70,80' \
    -fill '#2e3436' -stroke none -draw 'polygon 56,90 62,78 66,84'
# partial report: a page with a pie chart, one slice cut out
draw partial 16 24 -- "${PAGE[@]}" "${HEAD[@]}" \
    -fill '#4e9a06' -stroke '#2e5e04' -strokewidth 3 -draw 'path "M 50,64 L 50,42 A 22,22 0 1,1 28,64 Z"' \
    -fill '#f5c211' -stroke '#b58900' -strokewidth 3 -draw 'path "M 46,60 L 24,60 A 22,22 0 0,1 46,38 Z"'
# full report: a page with a bar chart
draw full 16 24 -- "${PAGE[@]}" "${HEAD[@]}" \
    -fill '#3465a4' -stroke '#204a87' -strokewidth 3 \
    -draw 'rectangle 26,62 36,82' -draw 'rectangle 42,48 52,82' -draw 'rectangle 58,40 68,82'
# report editor: a page of text with a pen
draw editor 16 24 -- "${PAGE[@]}" "${LINES[@]}" \
    -fill '#3465a4' -stroke '#204a87' -strokewidth 3 -draw 'polygon 44,92 50,74 80,44 90,54 60,84' \
    -fill '#2e3436' -stroke none -draw 'polygon 44,92 50,80 56,86'
# search the knowledge file: a magnifier
draw search 16 24 -- -fill '#bcd8f5' -stroke '#204a87' -strokewidth 9 -draw 'circle 40,40 40,14' \
    -stroke '#8f5902' -strokewidth 14 -draw 'line 60,60 86,86'
# change password: a key
draw password 16 24 -- -fill '#f5c211' -stroke '#b58900' -strokewidth 4 -draw 'circle 28,48 28,24' \
    -fill white -draw 'circle 28,48 28,40' \
    -fill '#f5c211' -draw 'rectangle 50,42 90,54' -draw 'rectangle 70,54 78,66' -draw 'rectangle 82,54 90,70'
# help index: a blue disc with a question mark
draw help 16 24 -- -fill '#3465a4' -stroke '#204a87' -strokewidth 4 -draw 'circle 48,48 48,6' \
    -fill white -stroke none -font DejaVu-Sans-Bold -pointsize 64 -gravity center -annotate +0+2 '?'
# the program: rendered from brodex.svg, its one source (needs rsvg-convert)
for s in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$s" -h "$s" brodex.svg -o "brodex-$s.png"
done
