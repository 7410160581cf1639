#!/bin/sh
# Draws the program's pictures (ImageMagick). Run from this folder; the PNGs are
# committed, so the build does not need ImageMagick.
set -e
font=DejaVu-Sans-Bold
plain=DejaVu-Sans

# Banner of the main window, 400 x 97.
convert -size 400x97 gradient:'#1d3557-#457b9d' \
    -fill '#f1faee' -font "$font" -pointsize 46 -gravity center -annotate +0-8 'Varnolith' \
    -fill '#a8dadc' -font "$plain" -pointsize 13 -annotate +0+30 'save-state editor' \
    banner.png

# About picture, 400 x 218, with the word "close" at its lower left (16,192 49x25).
convert -size 400x218 gradient:'#1d3557-#457b9d' \
    -fill '#f1faee' -font "$font" -pointsize 40 -gravity north -annotate +0+24 'Varnolith' \
    -fill '#f1faee' -font "$plain" -pointsize 16 -annotate +0+84 'Version 9.0' \
    -fill '#a8dadc' -font "$plain" -pointsize 13 -annotate +0+116 'A save-state editor for emulator players' \
    -annotate +0+136 'by the Varnolith developers' \
    -gravity northwest -fill '#e63946' -draw 'roundrectangle 16,192 64,216 4,4' \
    -fill '#f1faee' -font "$font" -pointsize 13 -annotate +22+195 'close' \
    about.png

# Icon, 48 x 48.
convert -size 48x48 xc:none -fill '#1d3557' -draw 'roundrectangle 1,1 46,46 9,9' \
    -fill '#f1faee' -font "$font" -pointsize 34 -gravity center -annotate +0+1 'V' \
    icon.png

# Small pictures of the converters, 32 x 32.
convert -size 32x32 xc:none -fill '#457b9d' -draw 'roundrectangle 0,0 31,31 6,6' \
    -fill '#f1faee' -font "$font" -pointsize 13 -gravity center -annotate +0+0 '0x' hex.png
convert -size 32x32 xc:none -fill '#457b9d' -draw 'roundrectangle 0,0 31,31 6,6' \
    -fill '#f1faee' -font "$font" -pointsize 13 -gravity center -annotate +0+0 '10' dec.png
