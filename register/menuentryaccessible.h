#pragma once

// Menu entries as screen readers meet them. The toolkit's own entries read
// out their caption but carry no description, so that nothing outside the
// program can find an entry by its object name; these carry it, as every
// other control does. Installing twice changes nothing.
void installMenuEntryAccessibility();
