#pragma once
#include "tests/support/play_script.h"

namespace oop_test {
using testing_support::PlayScript;
}  // namespace oop_test
