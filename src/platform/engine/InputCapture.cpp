/*
 * Joins the input's list, which is checked anew every frame.
 */
#include "platform/engine/InputCapture.h"

#include "platform/engine/Runtime.h"

namespace Engine {

void InputCapture::Awake()
{
    GetRuntime().GetInput().AddCapture(*this);
}

} // namespace Engine
