// The editor's records reaching the dialogs above them: the layering check must refuse this tree.
#include "editor/dialogs/screen.h"
