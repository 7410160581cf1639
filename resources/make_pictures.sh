#!/bin/sh
# Draws the program's pictures (ImageMagick). Run from this folder; the pictures
# are committed, so the build does not need ImageMagick.
#
# Every window picture is drawn twice: name.png at its size in the window and
# name@2x.png at twice that size for high-density screens. The program's icon is
# icon.svg, and icon-N.png at the usual sizes of an icon theme.
#
# Every picture is written with its rows unfiltered (-quality 91: zlib level 9,
# no filter), which the program reads about twice as fast as the adaptive
# filters; the banner, opaque and read as the program starts, without an alpha
# channel (PNG24).
set -e
font=DejaVu-Sans-Bold
plain=DejaVu-Sans

# Prints a number times the scale $s.
x() { echo $(($1 * s)); }

for s in 1 2; do
    if [ "$s" = 1 ]; then at=""; else at="@${s}x"; fi

    # Banner of the main window, 400 x 97.
    convert -size "$(x 400)x$(x 97)" gradient:'#1d3557-#457b9d' \
        -fill '#f1faee' -font "$font" -pointsize "$(x 46)" -gravity center -annotate "+0-$(x 8)" 'Varnolith' \
        -fill '#a8dadc' -font "$plain" -pointsize "$(x 13)" -annotate "+0+$(x 30)" 'save-state editor' \
        -depth 8 -quality 91 "PNG24:banner$at.png"

    # About picture, 400 x 218, with the word "close" at its lower left (16,192 49x25).
    # The line "Version ..." (16 pixels high, centred, 84 from the top) is left free:
    # the program writes its version there.
    convert -size "$(x 400)x$(x 218)" gradient:'#1d3557-#457b9d' \
        -fill '#f1faee' -font "$font" -pointsize "$(x 40)" -gravity north -annotate "+0+$(x 24)" 'Varnolith' \
        -fill '#a8dadc' -font "$plain" -pointsize "$(x 13)" -annotate "+0+$(x 116)" 'A save-state editor for emulator players' \
        -annotate "+0+$(x 136)" 'by the Varnolith developers' \
        -gravity northwest -fill '#e63946' -draw "roundrectangle $(x 16),$(x 192) $(x 64),$(x 216) $(x 4),$(x 4)" \
        -fill '#f1faee' -font "$font" -pointsize "$(x 13)" -annotate "+$(x 22)+$(x 195)" 'close' \
        -depth 8 -quality 91 "about$at.png"

    # Small pictures of the converters, 32 x 32: "0x" for hexadecimal, "10" for decimal.
    for pair in hex:0x dec:10; do
        convert -size "$(x 32)x$(x 32)" xc:none -fill '#457b9d' \
            -draw "roundrectangle 0,0 $(($(x 32) - 1)),$(($(x 32) - 1)) $(x 6),$(x 6)" \
            -fill '#f1faee' -font "$font" -pointsize "$(x 13)" -gravity center -annotate +0+0 "${pair#*:}" \
            -depth 8 -quality 91 "${pair%%:*}$at.png"
    done
done

# The icon: a "V" drawn as a shape on a rounded square, so that it needs no font.
cat > icon.svg <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <rect x="6" y="6" width="244" height="244" rx="48" ry="48" fill="#1d3557"/>
  <polygon points="52,56 96,56 128,164 160,56 204,56 150,204 106,204" fill="#f1faee"/>
</svg>
EOF
for n in 16 24 32 48 64 128 256; do
    convert -background none -density "$((72 * n / 256 + 1))" icon.svg -resize "${n}x${n}" -depth 8 -quality 91 "icon-$n.png"
done
