#pragma once
// The word helpers (text library) and the questions on the command line (forms), for code
// written before they were parted.

#include "forms/Answers.h"
#include "text/Words.h"
