/*
 * Closes a dialog's alert here, where the full alert type is known.
 */
#include "framework/host/DialogState.h"

#include "platform/uikit/AlertView.h"

namespace fw {

void DismissDialogAlert(platform::AlertView& alert) { alert.dismissWithClickedButtonIndex(0, true); }

}  // namespace fw
