// Identifiers of the program's resources, shared by the resource script and the window code.
#pragma once

// The program icon comes first, so that the shell shows it for the .exe.
#define IDI_OXL_UTIL 1

// ImageList1: the seven 16x16 pictures side by side, magenta drawn transparent.
#define IDB_IMAGE_LIST 100

// Button glyphs, each followed by its greyed form.
#define IDB_GLYPH_SELECT 110
#define IDB_GLYPH_SELECT_DISABLED 111
#define IDB_GLYPH_SEARCH 112
#define IDB_GLYPH_SEARCH_DISABLED 113
#define IDB_GLYPH_COPY 114
#define IDB_GLYPH_COPY_DISABLED 115
#define IDB_GLYPH_DELETE 116
#define IDB_GLYPH_DELETE_DISABLED 117
#define IDB_GLYPH_REPLACE 118
#define IDB_GLYPH_REPLACE_DISABLED 119
