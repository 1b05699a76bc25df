#pragma once
// The text helpers now live in the text library.
#include "text/TextUtil.h"
