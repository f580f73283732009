#pragma once

class Report;

// The alignment test page: the outline of a check, the bank's MICR band with
// its boxes and a 65-character ruler, and short instructions, on one
// landscape page. It depends on no account and applies no offsets.
// Clears the report first.
void BuildAlignmentPage(Report &report);
