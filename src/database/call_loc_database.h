#pragma once
// The call/locator database CALL_LOC.DAT.

#include <string>

#include "core/context.h"

namespace teskalo {

void OpenCallDatabase(Context& ctx);
void SaveCallDatabase(Context& ctx);
// The lookup when the CALL field of a new contact is left.
void LookupCall(Context& ctx, const std::string& call);
bool IsNewLocatorForCall(const Context& ctx, const std::string& locator);
void AddCallLocator(Context& ctx, const std::string& call, const std::string& locator);
void ClearFoundLocators(Context& ctx);
void SearchDatabase(Context& ctx);

}  // namespace teskalo
