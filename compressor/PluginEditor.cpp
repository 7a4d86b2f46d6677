/*
 * Builds the compressor editor by passing the suite panel editor the filter and the bytes and size
 * of an embedded background image.
 */
#include "compressor/PluginEditor.h"

#include <Vesk3BinaryData.h>

namespace vesk3
{

PluginEditor::PluginEditor(veskPluginSuite::PluginFilter& filterToEdit)
    : PanelEditor(filterToEdit, binaryData::background2x_png, binaryData::background2x_pngSize)
{
}

PluginEditor::~PluginEditor() = default;

} // namespace vesk3
