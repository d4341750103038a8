# damaged_picture KIND IN OUT: writes a copy of the PNG picture IN damaged in one way to OUT.
#   chunk-past-end  the chunk after the header claims 10 MB
#   cut-short       only its first half
#   no-iend         without its last chunk (IEND, 12 bytes)
#   wrong-crc       the header chunk's CRC replaced
damaged_picture() {
    local kind=$1 in=$2 out=$3
    local size
    size=$(stat -c %s "$in")
    case $kind in
    chunk-past-end)
        cp "$in" "$out"
        printf '\x00\x98\x96\x80' | dd of="$out" bs=1 seek=33 conv=notrunc 2>/dev/null
        ;;
    cut-short) head -c $((size / 2)) "$in" >"$out" ;;
    no-iend) head -c $((size - 12)) "$in" >"$out" ;;
    wrong-crc)
        cp "$in" "$out"
        printf '\xde\xad\xbe\xef' | dd of="$out" bs=1 seek=29 conv=notrunc 2>/dev/null
        ;;
    esac
}

# A spread of the archive's pictures: the font, a block picture, a break overlay, a dust frame, a
# terrain and a sign.
spread_of_pictures() {
    echo font.png
    grep -m1 '\.png$' "$VORLITH_SOURCE_DIR/assets/blocks.txt"
    echo break_03.png shu_12.png 2maasto_p1.png winner.png
}
