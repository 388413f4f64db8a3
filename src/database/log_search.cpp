#include "database/log_search.h"

namespace teskalo {
// Decoded by the CALL editor; the search itself arrives with the database tools.
void SearchLog(Context&) {}
}  // namespace teskalo
