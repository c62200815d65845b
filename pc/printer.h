#pragma once
#include <string>

#include "pc/dos.h"

namespace pc {

// The printer, LPT1: the print command named by the environment variable OVV_PRINT_COMMAND when
// it is set, otherwise OVVPRINT.TXT in the machine's folder, which grows with every printout.
// `where` says which of the two was used; false when the text could not be handed over.
bool SendToPrinter(Dos& dos, const std::string& text, std::string& where);

}  // namespace pc
