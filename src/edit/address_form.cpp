#include "edit/address_form.h"

namespace edit {

void RunAddressForm() {}
void EditAddress() {}
void NewAddress() {}
bool MarkOwnAddress() { return false; }
void InstallFieldEditorHooks() {}

}  // namespace edit
