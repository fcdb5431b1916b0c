#!/bin/sh
# Draws the program's window icons (48 x 48 PNG) with ImageMagick.
# Run from this folder after changing a drawing; the PNGs are committed.
set -eu
out=icons
mkdir -p "$out"
draw() { # name, then -draw arguments
  name=$1; shift
  convert -size 48x48 xc:none -strokewidth 2 "$@" "PNG32:$out/$name.png"
}
page='fill #ffffff stroke #5b6472 path "M 10,4 L 30,4 L 40,14 L 40,44 L 10,44 Z"'
fold='fill #d9dee6 stroke #5b6472 path "M 30,4 L 30,14 L 40,14 Z"'

# Application icon: blue tile with a level meter and a wave.
draw aaa \
  -fill '#1d4ed8' -stroke '#0b2a7a' -draw 'roundrectangle 2,2 45,45 9,9' \
  -stroke none -fill '#ffffff' \
  -draw 'rectangle 9,26 13,38' -draw 'rectangle 16,18 20,38' -draw 'rectangle 23,10 27,38' \
  -draw 'rectangle 30,20 34,38' -draw 'rectangle 37,28 40,38' \
  -fill none -stroke '#fbbf24' -strokewidth 3 -draw 'polyline 6,14 12,8 18,14 24,8 30,14'

# Disc with a note.
draw cd_music \
  -fill '#cfd6e0' -stroke '#5b6472' -draw 'circle 24,24 24,3' \
  -fill '#eef2f7' -stroke none -draw 'circle 24,24 24,9' \
  -fill '#ffffff' -stroke '#5b6472' -draw 'circle 24,24 24,19' \
  -fill '#1d4ed8' -stroke none -draw 'ellipse 33,38 5,4 0,360' -draw 'rectangle 36,20 38,38' \
  -draw 'polygon 36,20 45,24 45,28 38,25'

# Three overlapping colours.
draw colors \
  -stroke none -fill '#ef4444c0' -draw 'circle 17,17 17,3' \
  -fill '#22c55ec0' -draw 'circle 31,17 31,3' \
  -fill '#3b82f6c0' -draw 'circle 24,30 24,16'

# Scissors.
draw cut \
  -fill none -stroke '#374151' -strokewidth 3 -draw 'line 12,6 34,36' -draw 'line 36,6 14,36' \
  -fill '#ffffff' -stroke '#dc2626' -draw 'circle 12,39 12,33' -draw 'circle 36,39 36,33'

# Page with a note.
draw document_music -draw "$page" -draw "$fold" \
  -stroke none -fill '#7c3aed' -draw 'ellipse 19,36 5,4 0,360' -draw 'rectangle 22,18 24,36' \
  -draw 'polygon 22,18 32,21 32,25 24,23'

# Page with a pulse line.
draw document_pulse -draw "$page" -draw "$fold" \
  -fill none -stroke '#dc2626' -strokewidth 3 -draw 'polyline 12,30 18,30 21,20 25,38 29,26 32,30 38,30'

# Gear.
draw gears \
  -fill none -stroke '#4b5563' -strokewidth 8 -draw 'stroke-dasharray 5 4 circle 24,24 24,7' \
  -fill '#9ca3af' -stroke '#4b5563' -strokewidth 2 -draw 'circle 24,24 24,9' \
  -fill '#ffffff' -draw 'circle 24,24 24,18'

# Microphone.
draw microphone2 \
  -fill '#4b5563' -stroke '#1f2937' -draw 'roundrectangle 17,3 31,29 7,7' \
  -fill none -stroke '#1f2937' -strokewidth 3 -draw 'arc 11,12 37,36 0,180' \
  -draw 'line 24,36 24,43' -draw 'line 16,44 32,44'

# Two arrows going round.
draw replace2 \
  -fill none -stroke '#16a34a' -strokewidth 4 -draw 'arc 8,8 40,40 200,340' \
  -fill '#16a34a' -stroke none -draw 'polygon 40,14 44,26 32,24' \
  -fill none -stroke '#2563eb' -strokewidth 4 -draw 'arc 8,8 40,40 20,160' \
  -fill '#2563eb' -stroke none -draw 'polygon 8,34 4,22 16,24'
