#pragma once
// Opening, writing and closing a listing on the screen or on the print output.
//
// Screen: pages of 22 lines; before each further page the listing waits for a key with
// " PRESS ANY KEY TO CONTINUE..." and goes on over the prompt; Esc there drops the rest
// of the listing. Print output: pages of 48 lines, each with a heading that carries the
// data set name and the page number, ended by three empty lines and a form feed.
//
// On the print output a line is one blank and the text, ended by "\n"; a page ends with
// "\n\n\n\f" (the form feed stands at the start of the next page's first line).

#include <string_view>

#include "console/Console.h"
#include "report/ListingChannel.h"

namespace veldo {

// What a listing writes to. The print output is channel.printOutput.
struct ListingContext {
  ListingChannel& channel;
  Console& console;  // the screen, and lastKey (Esc at a page prompt abandons the listing)
};

// Starts a listing on unit kListPrint (4) or kListScreen (5); name is the data set name
// printed in the page headings (first 8 characters).
void SOPINT(ListingContext& ctx, int unit, std::string_view name);
// Writes one line. With length > 1 the trailing blanks of line(1..length) are dropped;
// length 0 or 1 is taken as it is (a blank of length 1 writes two blanks). At most 132
// characters are written.
void SOPOUT(ListingContext& ctx, std::string_view line, int length);
// Ends a listing: on the print output fills the last page and ends it; nothing on the screen.
void SOPTRM(ListingContext& ctx);

// The heading line of a print page (without its line end), e.g. for page 3 of DEFAULT.
std::string printPageHeading(std::string_view name, int page);

}  // namespace veldo
