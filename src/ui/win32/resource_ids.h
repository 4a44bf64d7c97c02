// Identifiers of the program's resources, shared by the resource script and the window code.
#pragma once

// The program icon comes first, so that the shell shows it for the .exe.
#define IDI_OXL_UTIL 1

// Each picture is drawn at every size of src/ui/picture_sizes.h; the bitmap of a picture at
// `size` pixels is its identifier plus `size` (res/generated/pictures.rc), so that the
// identifiers below stay 100 apart.

// ImageList1: the seven square pictures side by side, magenta drawn transparent.
#define IDB_IMAGE_LIST 1000

// Button glyphs, each followed by its greyed form.
#define IDB_GLYPH_SELECT 1100
#define IDB_GLYPH_SELECT_DISABLED 1200
#define IDB_GLYPH_SEARCH 1300
#define IDB_GLYPH_SEARCH_DISABLED 1400
#define IDB_GLYPH_COPY 1500
#define IDB_GLYPH_COPY_DISABLED 1600
#define IDB_GLYPH_DELETE 1700
#define IDB_GLYPH_DELETE_DISABLED 1800
#define IDB_GLYPH_REPLACE 1900
#define IDB_GLYPH_REPLACE_DISABLED 2000
