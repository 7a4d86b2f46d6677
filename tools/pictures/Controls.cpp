#include "tools/pictures/ControlSheet.h"
#include "tools/pictures/Pictures.h"

namespace pictures
{

juce::Image drawControls()
{
    ControlSheet sheet;
    // At twice the size, the scale the strips are drawn for.
    return sheet.createComponentSnapshot(sheet.getLocalBounds(), true, 2.0f);
}

} // namespace pictures
