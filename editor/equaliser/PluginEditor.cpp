/*
 * Sets up the suite's panel editor around MainControls, using the equaliser's background picture
 * from its binary resources.
 */
#include "editor/equaliser/PluginEditor.h"

#include <Vesk2BinaryData.h>

namespace vesk2
{

PluginEditor::PluginEditor(veskPluginSuite::PluginFilter& filterToEdit)
    : PanelEditor(filterToEdit, binaryData::background2x_png, binaryData::background2x_pngSize)
{
}

PluginEditor::~PluginEditor() = default;

} // namespace vesk2
