#include "database/notebook.h"

namespace teskalo {
// Decoded by the CALL editor; the notebook window arrives with the database tools.
void OpenNotebook(Context&) {}

void ClearNotebook(Context& ctx) {
    for (auto& e : ctx.Notes.Entries) e = NotebookEntry{};
}
}  // namespace teskalo
