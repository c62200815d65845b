// A dialog on the editor's records below it: allowed, never reported.
#include "editor/state/editor.h"
#include "editor/state/text_lines.h"
