#pragma once
// The fixed-length texts now live with the other text helpers.
#include "text/FixedText.h"
