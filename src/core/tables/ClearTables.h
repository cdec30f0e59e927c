#pragma once
// Empties the derived tables and the network menu before a full recompute.

#include "core/state/WindowState.h"

namespace skein {

// Rows only: labels, headings, column layout, the "Associated" and "Statistics" pages,
// the lone-TO table and the project are left as they are.
void ClearAllListboxes(WindowState& state);

}  // namespace skein
