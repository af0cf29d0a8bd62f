/*
 * Hands the picture back to the background camera on destruction, or does nothing when
 * Manager::Object() yields nullptr.
 */
#include "framework/view/CameraDestroyer.h"

#include "framework/view/Manager.h"
#include "framework/view/ManagerObject.h"

namespace Orvel::View {

void CameraDestroyer::OnDestroy()
{
    if (ManagerObject* managerObject = Manager::Object())
        managerObject->ActivateBackgroundCamera(true);
}

} // namespace Orvel::View
