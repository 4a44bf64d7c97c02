#!/usr/bin/env bash
# Regenerates every file in res/generated/ from the SVG sources in res/images/.
#
#   res/regenerate.sh
#
# Needs rsvg-convert (Debian: librsvg2-bin) and python3 (standard library only).
# The SVGs are rendered once by rsvg-convert; everything else (PNG re-encoding,
# the magenta-keyed BMPs, the greyed button glyphs, the .ico and the lists of
# files the two builds embed) is written by the small Python program below, so
# the output carries no timestamps or other metadata and is byte-for-byte the
# same on every run.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
src="$here/images"
out="$here/generated"

missing=0
for tool in rsvg-convert python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        case "$tool" in
            rsvg-convert) hint="run tools/install-deps.sh pictures, or install librsvg2-bin (Debian/Ubuntu) or librsvg2-tools (Fedora)" ;;
            python3)      hint="install python3" ;;
        esac
        echo "regenerate.sh: '$tool' not found: $hint" >&2
        missing=1
    fi
done
if [ "$missing" -ne 0 ]; then
    echo "regenerate.sh: nothing was changed." >&2
    exit 1
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# List images, in image-list index order.
list=(00-inactive 01-folder 02-search 03-file 04-copy 05-delete 06-replace)
# The sizes the list pictures and the button glyphs are drawn at: 16 px at 96 dpi, then one
# size for each usual window scale (125 %, 150 %, 175 %, 200 %, 250 %, 300 %, 400 %). The
# programs pick the largest that fits the window's scale (src/ui/picture_sizes.h holds the
# same list).
sizes=(16 20 24 28 32 40 48 64)

render() { # svg width height png
    rsvg-convert --format=png --width="$2" --height="$3" "$1" --output "$4"
}

for name in "${list[@]}"; do
    [ -f "$src/$name.svg" ] || { echo "regenerate.sh: missing $src/$name.svg" >&2; exit 1; }
    for size in "${sizes[@]}"; do
        render "$src/$name.svg" "$size" "$size" "$tmp/$name-$size.png"
    done
done
render "$src/icon-16.svg" 16 16 "$tmp/icon-16.png"
for size in 32 48 64 128 256; do
    render "$src/icon.svg" "$size" "$size" "$tmp/icon-$size.png"
done

mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.bmp "$out"/*.ico "$out"/*.rc "$out"/*.qrc

python3 - "$tmp" "$out" "${sizes[*]}" "${list[@]}" <<'PY'
import struct
import sys
import zlib

tmp, out, names = sys.argv[1], sys.argv[2], sys.argv[4:]
sizes = [int(s) for s in sys.argv[3].split()]

MAGENTA = (255, 0, 255)


# --- PNG in / out -----------------------------------------------------------

def read_png(path):
    """Return (width, height, rows) with rows as lists of (r, g, b, a)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    pos, idat, hdr = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            hdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    w, h, depth, ctype, _, _, interlace = hdr
    if depth != 8 or ctype not in (2, 6) or interlace != 0:
        raise SystemExit(f"{path}: expected 8-bit RGB/RGBA non-interlaced PNG")
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev, p = [], bytearray(stride), 0
    for _ in range(h):
        ftype = raw[p]
        line = bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif ftype == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pr) & 255
        prev = line
        px = []
        for x in range(w):
            q = line[x * bpp:(x + 1) * bpp]
            r, g, b_, a_ = (q[0], q[1], q[2], q[3] if bpp == 4 else 255)
            if a_ == 0:
                r = g = b_ = 0
            px.append((r, g, b_, a_))
        rows.append(px)
    return w, h, rows


def png_bytes(w, h, rows):
    """Minimal RGBA PNG: IHDR, IDAT, IEND only (no time, text or gamma chunks)."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for px in row:
            raw += bytes(px)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


# --- 24-bit BMP with a magenta colour key ------------------------------------

def keyed(rows):
    """Hard-edged RGB: alpha >= 128 keeps the pixel's colour, the rest is magenta."""
    res = []
    for row in rows:
        line = []
        for r, g, b, a in row:
            if a < 128:
                line.append(MAGENTA)
            elif (r, g, b) == MAGENTA:
                line.append((254, 0, 254))  # never let a drawn pixel become transparent
            else:
                line.append((r, g, b))
        res.append(line)
    return res


def bmp_bytes(rows):
    """Plain BITMAPFILEHEADER + BITMAPINFOHEADER, 24 bpp, bottom-up, BI_RGB."""
    h, w = len(rows), len(rows[0])
    stride = (w * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        pixels += line
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return head + info + bytes(pixels)


def disabled(rows):
    """Greyed glyph: lightened grey shape with a white lower-right relief, on magenta.
    The relief is one pixel of the 16 px drawing, so it grows with the size."""
    h, w = len(rows), len(rows[0])
    d = max(1, w // 16)
    solid = [[a >= 128 for (_, _, _, a) in row] for row in rows]
    res = []
    for y in range(h):
        line = []
        for x in range(w):
            r, g, b, a = rows[y][x]
            if solid[y][x]:
                lum = (299 * r + 587 * g + 114 * b) // 1000
                v = 255 - (255 - lum) * 11 // 20
                v = min(v, 236)  # keep light areas distinct from the white relief
                line.append((v, v, v))
            elif x >= d and y >= d and solid[y - d][x - d]:
                line.append((255, 255, 255))
            else:
                line.append(MAGENTA)
        res.append(line)
    return res


# --- ICO -----------------------------------------------------------------------

def ico_dib(w, h, rows):
    """Classic 32-bpp icon image: BGRA bottom-up XOR bitmap plus 1-bpp AND mask."""
    info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return info + bytes(xor) + bytes(mask)


def ico_bytes(images):
    """images: list of (size, payload). 256 is stored as PNG, smaller ones as DIB."""
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b"", b""
    for size, payload in images:
        dim = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(payload), offset)
        blobs += payload
        offset += len(payload)
    return head + entries + blobs


# --- outputs -------------------------------------------------------------------

glyphs = {
    "select": "03-file",
    "search": "02-search",
    "copy": "04-copy",
    "delete": "05-delete",
    "replace": "06-replace",
}
qrc_files = []
rc_lines = []

for size in sizes:
    images = {}
    for name in names:
        w, h, rows = read_png(f"{tmp}/{name}-{size}.png")
        if (w, h) != (size, size):
            raise SystemExit(f"{name}: rendered at {w}x{h}, expected {size}x{size}")
        images[name] = rows
        write(f"{out}/{name}-{size}.png", png_bytes(w, h, rows))
        qrc_files.append(f"{name}-{size}.png")

    # Image list strip, one square per image, in index order.
    strip = [sum((keyed(images[n])[y] for n in names), []) for y in range(size)]
    write(f"{out}/imagelist-{size}.bmp", bmp_bytes(strip))
    rc_lines.append(f"IDB_IMAGE_LIST + {size} BITMAP \"imagelist-{size}.bmp\"")

    for glyph, name in glyphs.items():
        write(f"{out}/glyph-{glyph}-{size}.bmp", bmp_bytes(keyed(images[name])))
        write(f"{out}/glyph-{glyph}-disabled-{size}.bmp", bmp_bytes(disabled(images[name])))
        ident = f"IDB_GLYPH_{glyph.upper()}"
        rc_lines.append(f"{ident} + {size} BITMAP \"glyph-{glyph}-{size}.bmp\"")
        rc_lines.append(f"{ident}_DISABLED + {size} BITMAP \"glyph-{glyph}-disabled-{size}.bmp\"")

# Program icon.
icons = {}
for size in (16, 32, 48, 64, 128, 256):
    w, h, rows = read_png(f"{tmp}/icon-{size}.png")
    if (w, h) != (size, size):
        raise SystemExit(f"icon-{size}: rendered at {w}x{h}")
    icons[size] = (w, h, rows)
    write(f"{out}/icon-{size}.png", png_bytes(w, h, rows))
    qrc_files.append(f"icon-{size}.png")

# 32x32 first: it is the one the shell and simple loaders pick by default.
entries = [(s, ico_dib(*icons[s])) for s in (32, 16, 48)]
entries.append((256, png_bytes(*icons[256])))
write(f"{out}/oxl-util.ico", ico_bytes(entries))

# What the Windows program embeds: every bitmap under the identifier of its picture plus its
# size (src/ui/win32/resource_ids.h).
write(f"{out}/pictures.rc", (
    "// Written by res/regenerate.sh: the bitmaps of the image list and the button glyphs at\n"
    "// each size, under the identifier of the picture plus the size.\n"
    + "".join(line + "\n" for line in rc_lines)).encode())

# What the Linux program embeds: every PNG under :/images/.
write(f"{out}/pictures.qrc", (
    "<!DOCTYPE RCC>\n<!-- Written by res/regenerate.sh. -->\n<RCC version=\"1.0\">\n"
    "  <qresource prefix=\"/images\">\n"
    + "".join(f"    <file>{f}</file>\n" for f in qrc_files)
    + "  </qresource>\n</RCC>\n").encode())
PY

echo "regenerate.sh: wrote $(ls "$out" | wc -l) files to $out"
