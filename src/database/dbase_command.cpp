#include "database/dbase_command.h"

namespace teskalo {
// Arrives with the database.
void DbaseCommand(Context&) {}
}  // namespace teskalo
