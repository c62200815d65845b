// A dialog on the editor's records and the font string: allowed, never reported.
#include "editor/core/commands.h"
#include "editor/core/editor.h"
#include "editor/core/world_store.h"
#include "editor/font/font_file.h"
